/*
 * Checks the easing curves at points with known results, first from a table of function pointers
 * with inputs and expected outputs, then in separate tests for the bounces and for the join of the
 * two-part quad curve.
 */
#include "rules/framework/Easing.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tools::Easing;

struct Case {
  const char* name;
  float (*curve)(float);
  float t;
  float expected;
};

TEST(Easing, KnownValuesIncludingOutsideTheUnitRange) {
  // Inputs past 1 show that the curves do not clamp: quart gives 1 - (1 - 1.5)^4 = 0.9375 and
  // quint gives 1 - (1 - 2)^5 = 2.
  const Case cases[] = {
      {"quart 0", Easing::EaseOutQuart, 0.0f, 0.0f},
      {"quart 1", Easing::EaseOutQuart, 1.0f, 1.0f},
      {"quart .5", Easing::EaseOutQuart, 0.5f, 0.9375f},
      {"quart 1.5", Easing::EaseOutQuart, 1.5f, 0.9375f},
      {"cubic 0", Easing::EaseInCubic, 0.0f, 0.0f},
      {"cubic 1", Easing::EaseInCubic, 1.0f, 1.0f},
      {"cubic .5", Easing::EaseInCubic, 0.5f, 0.125f},
      {"cubic 2", Easing::EaseInCubic, 2.0f, 8.0f},
      {"quint 0", Easing::EaseOutQuint, 0.0f, 0.0f},
      {"quint 1", Easing::EaseOutQuint, 1.0f, 1.0f},
      {"quint .5", Easing::EaseOutQuint, 0.5f, 0.96875f},
      {"quint 2", Easing::EaseOutQuint, 2.0f, 2.0f},
      {"quad 0", Easing::EaseInOutQuad, 0.0f, 0.0f},
      {"quad 1", Easing::EaseInOutQuad, 1.0f, 1.0f},
      {"quad .25", Easing::EaseInOutQuad, 0.25f, 0.125f},
      {"quad .75", Easing::EaseInOutQuad, 0.75f, 0.875f},
      {"quad .5 (second branch)", Easing::EaseInOutQuad, 0.5f, 0.5f},
      {"bounce 0", Easing::EaseInOutBounce, 0.0f, 0.0f},
      {"bounce 1", Easing::EaseInOutBounce, 1.0f, 1.0f},
      {"bounce .5", Easing::EaseInOutBounce, 0.5f, 0.5f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(c.curve(c.t), c.expected) << c.name;
}

TEST(Easing, BounceHopsBeforeItLeavesZero) {
  EXPECT_NEAR(Easing::EaseInOutBounce(0.25f), 0.11719f, 1e-4f);
  EXPECT_NEAR(Easing::EaseInOutBounce(0.75f), 0.88281f, 1e-4f);
  EXPECT_NEAR(Easing::EaseInOutBounce(29.0f / 30.0f), 0.9939f, 1e-4f);
  // The curve touches zero near 1/22, 3/22 and 7/22; these inputs are rounded, hence the wider
  // tolerance.
  for (float back : {0.0455f, 0.1364f, 0.3182f}) EXPECT_NEAR(Easing::EaseInOutBounce(back), 0.0f, 1e-3f);
}

TEST(Easing, SplitCurveIsContinuousAtItsJoin) {
  // The nearest float below 0.5 takes the first branch, while the table above covers 0.5 itself.
  EXPECT_NEAR(Easing::EaseInOutQuad(std::nextafter(0.5f, 0.0f)), 0.5f, 1e-6f);
}

}  // namespace
