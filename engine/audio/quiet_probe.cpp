#include "audio/quiet_probe.h"

#include <cstdlib>

#if defined(__linux__) && !defined(__ANDROID__)
#include <dlfcn.h>
#define SCRAPRUSH_ALSA_POSSIBLE 1
#endif

namespace engine {
namespace {

#ifdef SCRAPRUSH_ALSA_POSSIBLE
// An ALSA snd_lib_error_handler_t that drops the message.
void SilentAlsaError(const char*, int, const char*, int, const char*, ...) {}

bool SilenceAlsa() {
  // Kept open for the life of the process: the handler must stay where the library reads it.
  void* library = dlopen("libasound.so.2", RTLD_LAZY | RTLD_NOLOAD);
  if (!library) library = dlopen("libasound.so.2", RTLD_LAZY);
  if (!library) return false;
  using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
  using SetHandler = int (*)(Handler);
  auto set = reinterpret_cast<SetHandler>(dlsym(library, "snd_lib_error_set_handler"));
  return set && set(&SilentAlsaError) == 0;
}
#endif

struct Quiet {
  bool alsa = false;
  Quiet() {
    ::setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
#ifdef SCRAPRUSH_ALSA_POSSIBLE
    alsa = SilenceAlsa();
#endif
  }
};

const Quiet& Once() {
  static const Quiet quiet;
  return quiet;
}

}  // namespace

void QuietSoundLibraries() { Once(); }
bool AlsaMessagesSilenced() { return Once().alsa; }

}  // namespace engine
