// Parameters by name and by identifier: the identifier function, defaults, values set before
// the rig is created, and setters that find no parameter of their kind (nothing changes, one
// warning per name).
#include "anim_fixture.h"

#include "core/log.h"

namespace engine::animtest {
namespace {

TEST(ParameterIds, AreTheFnv1aHashOfTheName) {
  // The published FNV-1a test values: the same on every run and platform, and usable at
  // compile time for the static identifiers of game code.
  constexpr uint32_t kEmpty = AnimationController::ParameterId("");
  EXPECT_EQ(kEmpty, 0x811c9dc5u);
  EXPECT_EQ(AnimationController::ParameterId("a"), 0xe40c292cu);
  EXPECT_EQ(AnimationController::ParameterId("foobar"), 0xbf9cf968u);
  EXPECT_NE(AnimationController::ParameterId("Walk"), AnimationController::ParameterId("walk"));
}

using Parameters = AnimationScene;

TEST_F(Parameters, NameAndIdentifierReachTheSameValueAndDefaultsApply) {
  EXPECT_FLOAT_EQ(controller->GetFloat("Speed"), 0.5f);
  EXPECT_EQ(controller->GetInt("Level"), 1);
  EXPECT_FALSE(controller->GetBool("Walk"));
  controller->SetFloat("Speed", 3.25f);
  EXPECT_FLOAT_EQ(controller->GetFloat(AnimationController::ParameterId("Speed")), 3.25f);
  controller->SetBool(AnimationController::ParameterId("Walk"), true);
  EXPECT_TRUE(controller->GetBool("Walk"));
  EXPECT_TRUE(controller->HasParameter("Replay"));
  EXPECT_FALSE(controller->HasParameter("Replay "));
}

TEST_F(Parameters, UnknownOrOtherKindChangesNothingAndWarnsOncePerName) {
  std::vector<std::string> lines;
  Log::Sink previous = Log::SetSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
  controller->SetTrigger("Nope");
  controller->SetTrigger("Nope");
  controller->SetFloat(AnimationController::ParameterId("Missing"), 1.0f);
  controller->SetTrigger("Walk");
  controller->SetFloat("Walk", 2.0f);  // the same name: already reported
  controller->SetBool("Go", true);
  Log::SetSink(std::move(previous));
  const std::string at = "AnimationController on \"Rig\": ";
  char missing[64];
  std::snprintf(missing, sizeof missing, "0x%08x", AnimationController::ParameterId("Missing"));
  EXPECT_EQ(lines, (std::vector<std::string>{
                       at + "no parameter \"Nope\" in \"animations/switches.json\"",
                       at + "no parameter with identifier " + missing + " in \"animations/switches.json\"",
                       at + "\"Walk\" is a Bool parameter, not a Trigger",
                       at + "\"Go\" is a Trigger parameter, not a Bool",
                   }));
  EXPECT_FALSE(controller->GetBool("Walk"));
  EXPECT_FALSE(controller->IsTriggerSet("Go"));
  Frame(0.1f);
  EXPECT_EQ(controller->CurrentState(), "Idle");
}

TEST_F(Parameters, ValuesSetBeforeTheRigIsCreatedAreKept) {
  // The way spawners work: clone under an inactive parent, set up, then let it go.
  Entity* holder = world.CreateEntity("Holder");
  holder->SetActive(false);
  CloneOptions options;
  options.parent = holder;
  Entity* second = world.Clone(*root, options);
  auto* dormant = second->FindComponent<AnimationController>();
  ASSERT_FALSE(dormant->IsCreated());
  dormant->SetBool("Walk", true);
  holder->SetActive(true);
  EXPECT_EQ(dormant->CurrentState(), "Idle");
  Frame(0.1f);
  EXPECT_EQ(dormant->CurrentState(), "Raise");
  EXPECT_EQ(controller->CurrentState(), "Idle") << "the clone's source keeps its own values";
}

}  // namespace
}  // namespace engine::animtest
