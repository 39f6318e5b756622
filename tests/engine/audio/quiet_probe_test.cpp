// The system's own output, opened as the game opens it: the sound libraries say nothing of their
// own on standard error. On a machine without a sound card ALSA would print a dozen lines while
// OpenAL Soft probes it; an unknown ALSA device shows the silencing on any machine with ALSA.
#include "audio/quiet_probe.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "audio/audio_device.h"
#include "core/log.h"

namespace engine {
namespace {

// What `run` writes to the process's standard error (fd 2, where C libraries print).
std::string StandardErrorOf(const std::function<void()>& run) {
  const std::string path = testing::TempDir() + "/quiet-probe-stderr.txt";
  std::fflush(stderr);
  const int saved = dup(2);
  const int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(file, 2);
  close(file);
  run();
  std::fflush(stderr);
  dup2(saved, 2);
  close(saved);
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(QuietProbe, OpeningTheSystemOutputPrintsNothingOfTheSoundLibraries) {
  std::vector<std::string> logged;
  auto previous = Log::SetSink([&](LogLevel, std::string_view m) { logged.emplace_back(m); });
  const std::string said = StandardErrorOf([] {
    AudioDevice::Get().Open(AudioOutput::System);
    AudioDevice::Get().Close();
  });
  Log::SetSink(previous);
  EXPECT_EQ(said, "");
  ASSERT_EQ(logged.size(), 1u);  // the device's own one line, either way
  EXPECT_EQ(logged[0].rfind("audio: ", 0), 0u) << logged[0];
}

TEST(QuietProbe, AlsaErrorsAreDroppedWhereverAlsaIs) {
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
  if (!alsa) GTEST_SKIP() << "no ALSA on this system: nothing to silence";
  QuietSoundLibraries();
  EXPECT_TRUE(AlsaMessagesSilenced());
  using PcmOpen = int (*)(void**, const char*, int, int);
  using PcmClose = int (*)(void*);
  auto pcmOpen = reinterpret_cast<PcmOpen>(dlsym(alsa, "snd_pcm_open"));
  auto pcmClose = reinterpret_cast<PcmClose>(dlsym(alsa, "snd_pcm_close"));
  ASSERT_TRUE(pcmOpen && pcmClose);
  void* pcm = nullptr;
  int opened = 0;
  // ALSA answers an unknown device with "ALSA lib pcm.c:...: Unknown PCM ..." unless silenced.
  const std::string said = StandardErrorOf([&] { opened = pcmOpen(&pcm, "scraprush-no-such-device", 0, 0); });
  if (opened == 0) pcmClose(pcm);
  EXPECT_LT(opened, 0);
  EXPECT_EQ(said, "");
  dlclose(alsa);
}

}  // namespace
}  // namespace engine
