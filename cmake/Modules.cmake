# scr_module(NAME [DEPS target...] [PUBLIC_LIBS lib...])
# Builds engine/NAME/*.cpp into the static library engine_NAME, with engine/ on the include path,
# so code includes "core/entity.h", "physics/rigid_body.h" and so on.
function(scr_engine_module name)
  cmake_parse_arguments(M "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(engine_${name} STATIC ${sources})
  target_include_directories(engine_${name} PUBLIC ${CMAKE_SOURCE_DIR}/engine)
  target_link_libraries(engine_${name} PUBLIC ${M_DEPS})
endfunction()

# scr_test(NAME SOURCES... DEPS target... [LABELS label...])
# A GoogleTest executable registered with CTest test by test.
function(scr_test name)
  cmake_parse_arguments(T "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    SCRAPRUSH_ASSETS_DIR="${SCRAPRUSH_ASSETS_DIR}"
    SCRAPRUSH_TEST_DIR="${CMAKE_CURRENT_SOURCE_DIR}")
  set(lock "")
  if("windowed" IN_LIST T_LABELS)
    # Windowed tests render with Mesa's software rasteriser, which takes every core: run them one
    # at a time, so that a loaded machine does not starve their frames.
    set(lock RESOURCE_LOCK software_gl)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS "${T_LABELS}" ${lock})
endfunction()
