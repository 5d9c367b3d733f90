// A level's Sky puts its colours and fog up for the renderer when the level is built,
// and keeps them up until the next level's; fog distances that make no sense are kept
// sane.
#include "engine/render/Sky.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "ContentFixtures.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "rules/field/Field.h"
#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"
#include "rules/level/Level.h"
#include "shell/headless/GameSession.h"

namespace {

// The sky once the chain's level `index` (from 0) is built, the first level given as text.
std::optional<engine::SkyLook> SkyOfLevel(int index, const std::string& firstLevel = "") {
  Tools::SingletonRecords::ResetAllForTests();
  Tools::Pauser::ResetIdsForTests();
  const engine::LogLevel shown = engine::Log::MinLevel();
  engine::Log::SetMinLevel(engine::LogLevel::Warning);
  std::map<std::string, std::string> templates;
  if (!firstLevel.empty()) templates["level01"] = firstLevel;
  std::optional<engine::SkyLook> sky;
  {
    game::GameSession session({content_fixtures::ShippedContent(), {}, 1, templates});
    std::string problems;
    EXPECT_TRUE(session.Boot(problems)) << problems;
    EXPECT_FALSE(session.GetEngine().Sky().has_value()) << "no level asked yet";
    Level::Instance()->StartLevel(index);
    for (int frame = 0; frame < 5 && Level::Instance()->Field() == nullptr; ++frame) session.Step(1.0 / 60.0);
    EXPECT_NE(Level::Instance()->Field(), nullptr);
    sky = session.GetEngine().Sky();
  }
  Tools::SingletonRecords::ResetAllForTests();
  engine::Log::SetMinLevel(shown);
  return sky;
}

TEST(Sky, EachLookPutsUpItsOwnSky) {
  const std::optional<engine::SkyLook> meadow = SkyOfLevel(0);
  const std::optional<engine::SkyLook> desert = SkyOfLevel(4);  // level05, the first in the desert look
  ASSERT_TRUE(meadow && desert);
  // field_base's horizon #d6ebf7 and the desert's #f6dcb2, channel by channel.
  EXPECT_NEAR(meadow->horizon.r, 214.0f / 255.0f, 1e-3f);
  EXPECT_NEAR(meadow->horizon.b, 247.0f / 255.0f, 1e-3f);
  EXPECT_NEAR(desert->horizon.r, 246.0f / 255.0f, 1e-3f);
  EXPECT_NEAR(desert->horizon.b, 178.0f / 255.0f, 1e-3f);
  EXPECT_LT(desert->fogEnd, meadow->fogEnd);
}

TEST(Sky, FogDistancesThatMakeNoSenseAreKeptSane) {
  const std::optional<engine::SkyLook> sky = SkyOfLevel(
      0,
      R"({"extends": "field_base", "components": {"Sky": {"fogStart": -5, "fogEnd": -20}, "Field": {"Next": null}}})");
  ASSERT_TRUE(sky.has_value());
  EXPECT_EQ(sky->fogStart, 0.0f);
  EXPECT_EQ(sky->fogEnd, 1.0f);
}

}  // namespace
