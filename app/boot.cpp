#include "boot.h"

#include <cstdio>
#include <filesystem>

#include "check_command.h"
#include "core/assets.h"
#include "core/log.h"
#include "core/random.h"
#include "core/scene_manager.h"
#include "core/world.h"
#include "modules.h"

namespace app {
namespace {

int RunHeadless(const Options& o) {
  engine::World world;
  world.assets().SetRoot(o.assetsDir);
  const std::string scene = o.scene.value_or("Main");
  engine::LoadErrors errors;
  if (!world.scenes().LoadScene(scene, errors)) {
    std::fprintf(stderr, "scraprush: cannot start scene \"%s\":\n%s", scene.c_str(), errors.Format().c_str());
    return 1;
  }
  const double limit = o.maxSeconds.value_or(1e300);
  while (world.time().GameTime() < limit) world.Frame(o.frameSeconds);
  return 0;
}

}  // namespace

int Run(const Options& o) {
  switch (o.command) {
    case Options::Command::Help:
      std::fputs(UsageText().c_str(), stdout);
      return 0;
    case Options::Command::Version:
      std::printf("scraprush %s\n", SCRAPRUSH_VERSION);
      return 0;
    case Options::Command::Check:
      RegisterModules();
      return RunCheck(o.assetsDir);
    case Options::Command::Play:
      break;
  }
  engine::Log::SetForcedOn(o.log);
  if (o.seed) engine::Random::Seed(*o.seed);
  if (!std::filesystem::is_directory(o.assetsDir)) {
    std::fprintf(stderr, "scraprush: the assets folder \"%s\" does not exist\n", o.assetsDir.c_str());
    return 1;
  }
  RegisterModules();
  if (o.headless) return RunHeadless(o);
  std::fprintf(stderr, "scraprush: the windowed build is not wired yet; use --headless\n");
  return 1;
}

}  // namespace app
