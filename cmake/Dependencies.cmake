# Every third-party library comes from a Debian package (scripts/install-deps); nothing is fetched.
find_package(Threads REQUIRED)
find_package(nlohmann_json 3.10 REQUIRED)
find_package(glm REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(GTest REQUIRED)
include(GoogleTest)
if(SCRAPRUSH_BENCH)
  find_package(benchmark REQUIRED)
endif()

pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)

# Recast/Detour ship no CMake or pkg-config files in Debian: find the headers and libraries.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY ${lib} REQUIRED)
endforeach()
add_library(recast INTERFACE)
target_include_directories(recast SYSTEM INTERFACE ${RECAST_INCLUDE_DIR})
target_link_libraries(recast INTERFACE ${Recast_LIBRARY} ${Detour_LIBRARY} ${DetourCrowd_LIBRARY})

# stb is header-only; its implementations are compiled once in engine/.
find_path(STB_INCLUDE_DIR stb_image.h PATH_SUFFIXES stb REQUIRED)
add_library(stb INTERFACE)
target_include_directories(stb SYSTEM INTERFACE ${STB_INCLUDE_DIR})

# The developers' inspector (app/inspector.h) needs Dear ImGui with its SDL2 and OpenGL 3
# backends. Phone builds go without it; a desktop build without the package says so and builds
# without the inspector.
if(ANDROID OR IOS)
  set(scraprush_inspector_default OFF)
else()
  set(scraprush_inspector_default ON)
endif()
option(SCRAPRUSH_INSPECTOR "Build the in-game inspector (F1) with Dear ImGui" ${scraprush_inspector_default})
if(SCRAPRUSH_INSPECTOR)
  pkg_check_modules(IMGUI IMPORTED_TARGET imgui)
  if(NOT IMGUI_FOUND)
    message(WARNING "Dear ImGui (pkg-config imgui) not found: building without the inspector")
    set(SCRAPRUSH_INSPECTOR OFF CACHE BOOL "Build the in-game inspector (F1) with Dear ImGui" FORCE)
  endif()
endif()
