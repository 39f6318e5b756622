/*
 * Checks the easing curves as plain functions of time, then as named values in designer data. The
 * range and shape tests walk the enum's name table, so a curve added there is tested without
 * further edits, except for the fixed count of 31. Spot values pin single formulas, and the mirror
 * identities tie the forms of a family to each other. The last test takes a curve name through a
 * declared field: default, read, write and a rejected name. No state is shared between tests.
 */
#include "tween/ease.h"

#include <gtest/gtest.h>

#include "core/fields.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace engine {
namespace {

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (const auto& [type, name] : EnumNames<EaseType>::values) {
    // The ends must hold for curves that overshoot in between as well. Input outside 0 to 1 is
    // clamped before it can extrapolate, and NaN counts as 0, so a bad time gives the start value
    // and does not spread.
    EXPECT_FLOAT_EQ(Ease(type, 0.0f), 0.0f) << name;
    EXPECT_FLOAT_EQ(Ease(type, 1.0f), 1.0f) << name;
    EXPECT_FLOAT_EQ(Ease(type, -0.5f), 0.0f) << name << " clamps below";
    EXPECT_FLOAT_EQ(Ease(type, 1.5f), 1.0f) << name << " clamps above";
    EXPECT_FLOAT_EQ(Ease(type, std::nanf("")), 0.0f) << name;
  }
}

TEST(Ease, KnownValues) {
  struct Case {
    EaseType type;
    float t;
    float expected;
  };
  // Most rows follow by hand from the formula. OutQuint at 0.5 is 1 - 0.5^5 = 1 - 1/32. InOutExpo
  // at 0.25 is half of InExpo at 0.5, so 1/32 becomes 1/64. InBack at 0.5 is 1 minus OutBack at
  // 0.5, which is why it is negative.
  const Case cases[] = {
      {EaseType::Linear, 0.3f, 0.3f},
      {EaseType::InQuad, 0.5f, 0.25f},
      {EaseType::OutQuad, 0.5f, 0.75f},
      {EaseType::InOutQuad, 0.25f, 0.125f},
      {EaseType::InCubic, 0.5f, 0.125f},
      {EaseType::OutQuint, 0.5f, 1 - 1.0f / 32},
      {EaseType::InOutSine, 0.5f, 0.5f},
      {EaseType::OutSine, 0.5f, std::sqrt(0.5f)},
      {EaseType::InOutExpo, 0.5f, 0.5f},
      {EaseType::InOutExpo, 0.25f, 1.0f / 64},
      {EaseType::InExpo, 0.5f, 1.0f / 32},
      {EaseType::OutCirc, 0.5f, std::sqrt(0.75f)},
      {EaseType::OutBack, 0.5f, 1.0876975f},
      {EaseType::InBack, 0.5f, -0.0876975f},
      {EaseType::OutBounce, 0.5f, 0.765625f},
      {EaseType::OutBounce, 1 / 2.75f, 1.0f},  // first landing
      {EaseType::OutElastic, 0.075f, 1.0f},  // its first crossing of 1
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Ease(c.type, c.t), c.expected, 1e-5f)
        << EnumToString(c.type) << " at " << c.t;
  }
}

TEST(Ease, OutBackOvershootsByTenPercent) {
  float peak = 0;
  // The peak lies between the ends, so the curve is sampled in steps of 0.001 and the highest
  // value kept.
  for (int i = 0; i <= 1000; ++i) peak = std::max(peak, Ease(EaseType::OutBack, i / 1000.0f));
  EXPECT_NEAR(peak, 1.0998f, 5e-4f);
}

// The In, Out and InOut forms of one family are mirror images of each other; a slip in any
// one formula breaks these identities.
TEST(Ease, FamiliesAreMirrored) {
  // Each row must be ordered In, Out, InOut, because the checks below pick the forms by index.
  const EaseType families[][3] = {
      {EaseType::InSine, EaseType::OutSine, EaseType::InOutSine},
      {EaseType::InQuad, EaseType::OutQuad, EaseType::InOutQuad},
      {EaseType::InCubic, EaseType::OutCubic, EaseType::InOutCubic},
      {EaseType::InQuart, EaseType::OutQuart, EaseType::InOutQuart},
      {EaseType::InQuint, EaseType::OutQuint, EaseType::InOutQuint},
      {EaseType::InExpo, EaseType::OutExpo, EaseType::InOutExpo},
      {EaseType::InCirc, EaseType::OutCirc, EaseType::InOutCirc},
      {EaseType::InBounce, EaseType::OutBounce, EaseType::InOutBounce},
  };
  for (const auto& f : families) {
    // The ends 0 and 1 are left out here; the first test covers them for every curve.
    for (int i = 1; i < 100; ++i) {
      const float t = i / 100.0f;
      const std::string name(EnumToString(f[0]));
      EXPECT_NEAR(Ease(f[0], t), 1 - Ease(f[1], 1 - t), 1e-4f) << name << " at " << t;
      // InOut is the In form squeezed into the first half and the Out form into the second. For
      // Quad, t = 0.25 gives 0.25 / 2 = 0.125, and t = 0.75 gives 0.5 + 0.75 / 2 = 0.875.
      const float inOut = t < 0.5f ? Ease(f[0], 2 * t) / 2 : 0.5f + Ease(f[1], 2 * t - 1) / 2;
      EXPECT_NEAR(Ease(f[2], t), inOut, 1e-4f) << name << " in-out at " << t;
    }
  }
}

TEST(Ease, PlainCurvesStayInRangeAndNeverTurnBack) {
  for (const auto& [type, name] : EnumNames<EaseType>::values) {
    const std::string n(name);
    // These families overshoot or reverse by design, and they are recognised by name alone. A new
    // curve that does the same under another name would fail the checks below.
    if (n.find("Back") != std::string::npos || n.find("Elastic") != std::string::npos ||
        n.find("Bounce") != std::string::npos) {
      continue;
    }
    float previous = 0;
    for (int i = 1; i <= 200; ++i) {
      const float v = Ease(type, i / 200.0f);
      // The slack of 1e-6 lets float rounding pass where a curve is almost flat.
      EXPECT_GE(v, previous - 1e-6f) << n << " at " << i / 200.0f;
      EXPECT_LE(v, 1.0f + 1e-6f) << n;
      previous = v;
    }
  }
}

TEST(Ease, NamesForDesignerData) {
  // Adding or removing a curve must change this count. The names are matched with case, so
  // "outback" gives an empty optional.
  EXPECT_EQ(std::size(EnumNames<EaseType>::values), 31u);
  EXPECT_EQ(EnumFromString<EaseType>("OutBack"), EaseType::OutBack);
  EXPECT_EQ(EnumFromString<EaseType>("InOutExpo"), EaseType::InOutExpo);
  EXPECT_EQ(EnumToString(EaseType::InOutBounce), "InOutBounce");
  EXPECT_FALSE(EnumFromString<EaseType>("outback").has_value());
  // Every member round-trips through its name.
  for (const auto& [type, name] : EnumNames<EaseType>::values) {
    EXPECT_EQ(EnumFromString<EaseType>(name), type);
  }
}

// The initialiser and the declared default differ on purpose of the test: only ApplyDefaults can
// turn Linear into OutBack.
struct EasedScreen {
  EaseType defaultEase = EaseType::Linear;
  static void DeclareFields(FieldList<EasedScreen>& f) {
    f.Add("defaultEase", &EasedScreen::defaultEase, EaseType::OutBack);
  }
};

TEST(Ease, DesignerFieldsNameTheCurve) {
  LoadErrors errors;
  FieldReadContext ctx;
  ctx.errors = &errors;
  ctx.where.file = "screens/menu.json";
  EasedScreen screen;
  FieldsOf<EasedScreen>().ApplyDefaults(&screen);
  EXPECT_EQ(screen.defaultEase, EaseType::OutBack);
  // The context carries the error list and the file name into the read. This read must add no
  // error, since the count after the failing read below is expected to be exactly 1.
  EXPECT_TRUE(FieldsOf<EasedScreen>().ReadObject(Json{{"defaultEase", "InOutExpo"}}, &screen, ctx));
  EXPECT_EQ(screen.defaultEase, EaseType::InOutExpo);
  EXPECT_EQ(FieldsOf<EasedScreen>().WriteAll(&screen)["defaultEase"], "InOutExpo");

  // An unknown name makes the read return false and logs one error, which has to name the bad
  // value, the valid choices and the file.
  EXPECT_FALSE(FieldsOf<EasedScreen>().ReadObject(Json{{"defaultEase", "Wobbly"}}, &screen, ctx));
  ASSERT_EQ(errors.Count(), 1u);
  const std::string message = errors.Format();
  EXPECT_NE(message.find("Wobbly"), std::string::npos) << message;
  EXPECT_NE(message.find("OutBack"), std::string::npos) << "lists the choices: " << message;
  EXPECT_NE(message.find("screens/menu.json"), std::string::npos) << message;
  EXPECT_EQ(screen.defaultEase, EaseType::InOutExpo) << "a bad value leaves the field as it was";
}

}  // namespace
}  // namespace engine
