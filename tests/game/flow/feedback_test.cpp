// The shipped cue list: the user's racer setting off each track item plays that item's sound,
// a rival doing it plays nothing; hits the user deals or takes play and rumble; a quick run of
// collections climbs in pitch; the sound and vibration settings silence every cue.
#include <gtest/gtest.h>

#include "game/flow/audio_manager.h"
#include "game/flow/game_feedback.h"
#include "game/flow/player_setting_store.h"
#include "game/racers/player_base.h"
#include "game/rivals/enemy_ai.h"
#include "game/track/track_touch.h"
#include "game_harness.h"
#include "haptics/haptics.h"
#include "render/particle_effect.h"

namespace {

using Managers::Audio::AudioManager;
using Players::PlayerBase;
using Players::RacerEvent;
using Players::RacerEventKind;

// Puts each test in a running race on the shipped assets, with the user's racer, one rival and the
// feedback component at hand. The tests then raise the game's static events themselves rather than
// steering racers into things, and read the outcome from the sound sources and the haptic
// counters.
class Feedback : public ::testing::Test {
 protected:
  void SetUp() override {
    // The harness constructor points at the test fixtures, so this must replace that root before
    // Boot loads the main scene.
    g.world.assets().SetRoot(SCRAPRUSH_ASSETS_DIR);
    // A failed ASSERT here ends SetUp, and the test body is then skipped, so tests may use the
    // pointers below unchecked.
    ASSERT_TRUE(g.Boot()) << g.bootErrors;
    ASSERT_TRUE(g.RunUntil([&] { return g.InLevel("Level1"); }));
    // Lets the menu finish its entrance before Enter is pressed to start the race.
    g.Run(0.6f);
    g.PressKey(engine::Key::Enter);
    ASSERT_EQ(g.GM().GameState(), GameStates::GAME);
    user = dynamic_cast<PlayerBase*>(g.GM().userPlayer.Get());
    ASSERT_NE(user, nullptr);
    rival = g.world.FindLoadedComponent<Players::EnemyFolder::EnemyAI>();
    ASSERT_NE(rival, nullptr);
    feedback = g.world.FindLoadedComponent<Managers::GameFeedback>();
    ASSERT_NE(feedback, nullptr);
    // Comes last, so that cues set off by booting and starting the race are not counted.
    Quiet();
  }
  // Every sound but the music stopped, and the haptic counts back at 0.
  void Quiet() {
    for (auto& s : AudioManager::Instance()->sounds) {
      if (s.name != "music") s.Stop();
    }
    engine::Haptics::Global().ResetCounts();
  }
  engine::AudioSource& Source(const std::string& name) { return *AudioManager::Instance()->GetSound(name)->Source(); }
  // Names come in the order of the manager's sound list, not the order they started in, so an
  // expected list of several names must follow that order.
  std::vector<std::string> Playing() {
    std::vector<std::string> names;
    for (auto& s : AudioManager::Instance()->sounds) {
      if (s.name != "music" && s.Source()->IsPlaying()) names.push_back(s.name);
    }
    return names;
  }

  GameHarness g;
  PlayerBase* user = nullptr;
  PlayerBase* rival = nullptr;
  Managers::GameFeedback* feedback = nullptr;
};

TEST_F(Feedback, EachTrackItemTheUserSetsOffPlaysItsOwnSoundAndARivalsPlaysNone) {
  for (const char* item : {"gate", "oil", "wall", "brick", "coin", "speed"}) {
    SCOPED_TRACE(item);
    Quiet();
    // The rival goes first with the same item, so the silence is shown to depend on who touched
    // it, not on the item.
    TrackTouch::OnTouched.Raise(item, *rival);
    EXPECT_TRUE(Playing().empty());
    TrackTouch::OnTouched.Raise(item, *user);
    EXPECT_EQ(Playing(), std::vector<std::string>{item});
  }
}

TEST_F(Feedback, HitsTheUserTakesOrDealsPlayAndRumbleAndTheBreakingHitPlaysTheBreakDown) {
  struct Case {
    PlayerBase* struck;
    PlayerBase* by;
    int count, max;
    std::vector<std::string> sounds;
    uint64_t mediumRumbles;
  };
  // A hit below the maximum (1 or 2 of 3) plays "hit"; the one that reaches it (3 of 3) plays
  // "break" instead, not both. The user may be on either side.
  const Case cases[] = {
      {user, rival, 1, 3, {"hit"}, 1},
      {rival, user, 2, 3, {"hit"}, 1},
      {rival, user, 3, 3, {"break"}, 1},
      {user, rival, 3, 3, {"break"}, 1},
      {rival, rival, 1, 3, {}, 0},  // rivals among themselves: out of earshot
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.struck->Name() + " by " + c.by->Name() + " " + std::to_string(c.count));
    // Needed for each case: an earlier clip could still be playing, and the rumble count would add
    // up.
    Quiet();
    PlayerBase::OnAnyRacerEvent.Raise(*c.struck, RacerEvent{.kind = RacerEventKind::Hit, .other = c.by, .count = c.count, .max = c.max});
    EXPECT_EQ(Playing(), c.sounds);
    EXPECT_EQ(engine::Haptics::Global().RequestedCount(engine::HapticPreset::MediumImpact), c.mediumRumbles);
  }
}

// 0.06 up per piece within 0.6 s of the last, at most 1.8; a pause longer than 0.6 s starts over.
TEST_F(Feedback, AQuickRunOfCollectionsClimbsInPitchUpToItsCeiling) {
  // The pause is measured from the previous piece, not from the start of the run: 10.3 to 10.8 is
  // 0.5 s and climbs on, while 10.8 to 11.5 is 0.7 s and falls back to 1.
  const struct {
    double at;
    float pitch;
  } steps[] = {{10.0, 1.0f}, {10.3, 1.06f}, {10.8, 1.12f}, {11.5, 1.0f}, {11.6, 1.06f}};
  for (const auto& s : steps) EXPECT_NEAR(feedback->NextCollectPitch(s.at), s.pitch, 1e-5f) << s.at;
  float last = 0;
  // Time 20 is long after 11.6, so the run restarts at 1. Uncapped, the 30th piece would reach 1 +
  // 29 * 0.06 = 2.74; the ceiling takes hold at the 15th, where the sum is 1.84.
  for (int i = 0; i < 30; ++i) last = feedback->NextCollectPitch(20.0 + 0.1 * i);
  EXPECT_FLOAT_EQ(last, 1.8f);

  // Through the game: the user's collection plays the clip at the run's pitch; the piece that
  // fills the bar also plays the evolution.
  Quiet();
  PlayerBase::OnAnyRacerEvent.Raise(*user, RacerEvent{.kind = RacerEventKind::Collect, .other = rival, .progress = 2, .progressMax = 5});
  EXPECT_EQ(Playing(), std::vector<std::string>{"collect"});
  // Read rather than assumed to be 1, because the calls above fed the run made-up times. Only the
  // step to the next piece is checked.
  const float first = Source("collect").Pitch();
  // A gap of 0.1 s is within the 0.6 s limit, so the next piece continues the run.
  g.Run(0.1f);
  PlayerBase::OnAnyRacerEvent.Raise(*user, RacerEvent{.kind = RacerEventKind::Collect, .other = rival, .progress = 5, .progressMax = 5});
  EXPECT_NEAR(Source("collect").Pitch(), first + 0.06f, 1e-5f);
  EXPECT_EQ(Playing(), (std::vector<std::string>{"collect", "evolve"}));
  Quiet();
  // The racer who collects decides: a rival filling its bar stays silent even with the user as the
  // other party.
  PlayerBase::OnAnyRacerEvent.Raise(*rival, RacerEvent{.kind = RacerEventKind::Collect, .other = user, .progress = 5, .progressMax = 5});
  EXPECT_TRUE(Playing().empty());
}

TEST_F(Feedback, TheSettingsSilenceEveryCue) {
  Managers::PlayerSettingStore::SetSoundEnabled(false);
  Managers::PlayerSettingStore::SetVibrationEnabled(false);
  PlayerBase::OnAnyRacerEvent.Raise(*user, RacerEvent{.kind = RacerEventKind::Hit, .other = rival, .count = 1, .max = 3});
  EXPECT_TRUE(Source("hit").IsHeld()) << "started, but held silent by the sound setting";
  // Without a preset the count covers all of them, so no rumble of any kind was requested.
  EXPECT_EQ(engine::Haptics::Global().RequestedCount(), 0u);
  // Sound stays off here, which shows that the two settings work independently.
  Managers::PlayerSettingStore::SetVibrationEnabled(true);
  PlayerBase::OnAnyRacerEvent.Raise(*user, RacerEvent{.kind = RacerEventKind::Hit, .other = rival, .count = 2, .max = 3});
  EXPECT_EQ(engine::Haptics::Global().RequestedCount(engine::HapticPreset::MediumImpact), 1u);
}

TEST_F(Feedback, TheRacesEndPlaysWinOrLose) {
  // Setting the state directly is enough; no race has to be run to its finish.
  g.GM().SetState(GameStates::GAMEOVER);
  EXPECT_EQ(Playing(), std::vector<std::string>{"lose"});
  Quiet();
  g.GM().SetState(GameStates::LEVELCOMPLETE);
  EXPECT_EQ(Playing(), std::vector<std::string>{"win"});
}

// Effects show on whichever racer the event is about, rivals included; sounds stay the user's.
TEST_F(Feedback, EffectsPlayOnTheRacerConcernedRivalsIncluded) {
  // Finds an effect by a slash-separated path below the racer's "Effects" child, or gives null
  // when a step is missing. "Confetti/Confetti_red" looks up "Confetti", then "Confetti_red"
  // inside it.
  auto effect = [](PlayerBase* racer, const std::string& path) {
    engine::Entity* e = racer->entity().FindChild("Effects");
    for (size_t from = 0; e && from <= path.size();) {
      // On the last part find returns npos, which min cuts to the path's length; from then passes
      // the end and the loop stops.
      const size_t to = std::min(path.find('/', from), path.size());
      e = e->FindChild(path.substr(from, to - from));
      from = to + 1;
    }
    return e ? e->FindComponent<engine::ParticleEffect>() : nullptr;
  };
  ASSERT_NE(effect(rival, "Oil"), nullptr);
  // Checked beforehand, so that the effect playing afterwards can only come from the event.
  EXPECT_FALSE(effect(rival, "Oil")->IsPlaying());
  TrackTouch::OnTouched.Raise("oil", *rival);
  EXPECT_TRUE(effect(rival, "Oil")->IsPlaying());
  EXPECT_FALSE(effect(user, "Oil")->IsPlaying());
  EXPECT_TRUE(Playing().empty());

  PlayerBase::OnAnyRacerEvent.Raise(*rival, RacerEvent{.kind = RacerEventKind::Hit, .other = rival, .count = 3, .max = 3});
  EXPECT_TRUE(effect(rival, "BreakDown")->IsPlaying());
  // For this event the count is the place on the podium: 2 gets no confetti, while 1 sets off all
  // four colours.
  PlayerBase::OnAnyRacerEvent.Raise(*rival, RacerEvent{.kind = RacerEventKind::PodiumRise, .count = 2});
  EXPECT_FALSE(effect(rival, "Confetti/Confetti_red")->IsPlaying()) << "confetti is for the winner";
  PlayerBase::OnAnyRacerEvent.Raise(*user, RacerEvent{.kind = RacerEventKind::PodiumRise, .count = 1});
  for (const char* c : {"red", "yellow", "blue", "green"}) {
    EXPECT_TRUE(effect(user, std::string("Confetti/Confetti_") + c)->IsPlaying()) << c;
  }
  // Nothing was silenced since SetUp, so this also shows that the rival's break and podium rise
  // made no sound.
  EXPECT_EQ(Playing(), std::vector<std::string>{"podium"});
}

TEST(FeedbackData, ACueForAnUnknownEventIsRefusedWithTheChoices) {
  Managers::GameFeedback f;
  // The first cue is valid, so the single issue must carry index 1 and not merely report the list
  // as a whole.
  f.cues = {{.event = "hit", .sound = "hit", .effect = {}}, {.event = "crash", .sound = "hit", .effect = {}}};
  std::vector<engine::FieldIssue> issues;
  f.ValidateFields(issues);
  ASSERT_EQ(issues.size(), 1u);
  EXPECT_EQ(issues[0].field, "cues[1].event");
  // Matches just the start of the list of choices, so events listed after these three do not
  // matter here.
  EXPECT_NE(issues[0].message.find("\"crash\" is no game event; one of: hit, break, collect"), std::string::npos);
}

}  // namespace
