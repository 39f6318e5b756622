#include "window/keep_libraries_loaded.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SCRAPRUSH_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCRAPRUSH_LEAK_CHECKED 1
#endif
#endif

namespace engine {

void KeepLibrariesLoadedForLeakCheck() {
#if defined(SCRAPRUSH_LEAK_CHECKED)
  std::vector<std::string> paths;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && info->dlpi_name[0] == '/') static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &paths);
  // RTLD_NOLOAD: only marks what is loaded already; each call takes a reference that is never
  // given back, and RTLD_NODELETE keeps the library past any later dlclose.
  for (const std::string& path : paths) (void)dlopen(path.c_str(), RTLD_NOLOAD | RTLD_NODELETE | RTLD_LAZY);
#endif
}

}  // namespace engine
