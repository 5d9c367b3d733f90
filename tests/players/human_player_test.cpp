// The human-model player on roads of its own: it wins what a person wins, it aims by
// the picture (with the dropper drawn a column off the cell it fills, it fills the
// wrong cells), and a seed replays the same game.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "ContentFixtures.h"
#include "engine/core/Log.h"
#include "players/HumanPlayer.h"
#include "players/OutcomeWatcher.h"
#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"
#include "shell/headless/GameSession.h"

namespace {

// Holes in the centre column, four rows apart.
constexpr const char* kCentreHoles =
    R"({"extends": "field_base", "components": {"Field": {"Length": 40, "_values": [4], "SkipRows": 4}}})";
// Holes one column either side of the centre, in turn, six rows apart.
constexpr const char* kSideSteps =
    R"({"extends": "field_base", "components": {"Field": {"Length": 60, "_values": [2, 8], "SkipRows": 6}}})";

struct Game {
  std::optional<game::Outcome> outcome;
  std::uint64_t pointerTrace = 0;  // every frame's finger position, folded together
};

// The first level of the shipped scene replaced by `level`, played by the human model
// until its finish.
Game Play(const std::string& level, std::uint64_t seed, std::map<std::string, std::string> templates = {}) {
  Tools::SingletonRecords::ResetAllForTests();
  Tools::Pauser::ResetIdsForTests();
  const engine::LogLevel shown = engine::Log::MinLevel();
  engine::Log::SetMinLevel(engine::LogLevel::Warning);
  templates["level01"] = level;
  Game played;
  {
    game::GameSession session({content_fixtures::ShippedContent(), {}, seed, templates});
    std::string problems;
    EXPECT_TRUE(session.Boot(problems)) << problems;
    game::HumanPlayer human(session.Pointer(), {seed});
    game::OutcomeWatcher watcher;
    for (int frame = 0; frame < 60 * 60 && !played.outcome; ++frame) {
      human.BeforeFrame();
      for (const engine::TouchPoint& touch : session.Pointer().State().touches)
        played.pointerTrace = played.pointerTrace * 1000003ULL + static_cast<std::uint64_t>(touch.position.x * 64.0f) +
                              static_cast<std::uint64_t>(touch.position.y * 64.0f) * 7919ULL;
      session.Step(1.0 / 60.0);
      played.outcome = watcher.AfterFrame();
    }
  }
  Tools::SingletonRecords::ResetAllForTests();
  engine::Log::SetMinLevel(shown);
  return played;
}

// The shipped field_base with the dropper's arm (and so everything drawn of the dropper)
// moved `columns` road columns to the right of where the machine steers it.
std::string FieldBaseWithArmMoved(float columns) {
  std::string text;
  engine::ReadTextFile(content_fixtures::ShippedContent() / "templates" / "field_base.json", text);
  nlohmann::json base = nlohmann::json::parse(text);
  for (auto& child : base["children"]) {
    if (child["name"] != "Machine") continue;
    for (auto& part : child["children"])
      if (part["name"] == "Arm") part["position"][0] = part["position"][0].get<float>() + 2.0f * columns;
  }
  return base.dump();
}

TEST(HumanPlayer, WinsRoadsAPersonWins) {
  for (const char* level : {kCentreHoles}) {
    SCOPED_TRACE(level);
    const Game game = Play(level, 7);
    ASSERT_TRUE(game.outcome.has_value());
    EXPECT_TRUE(game.outcome->won) << game.outcome->ToJson();
    EXPECT_GE(game.outcome->holesFilled, game.outcome->holesTotal * 8 / 10) << game.outcome->ToJson();
  }
}

TEST(HumanPlayer, AimsByWhereTheFunnelIsDrawn) {
  // Drawn a column to the right of the cell it fills, the dropper is put over each hole
  // by the player and fills the cell left of it.
  const Game game = Play(kCentreHoles, 7, {{"field_base", FieldBaseWithArmMoved(1.0f)}});
  ASSERT_TRUE(game.outcome.has_value());
  EXPECT_FALSE(game.outcome->won) << game.outcome->ToJson();
  EXPECT_LE(game.outcome->holesFilled, 2) << game.outcome->ToJson();
}

TEST(HumanPlayer, ASeedReplaysTheSameGame) {
  const Game first = Play(kSideSteps, 11);
  const Game again = Play(kSideSteps, 11);
  const Game other = Play(kSideSteps, 12);
  ASSERT_TRUE(first.outcome && again.outcome && other.outcome);
  EXPECT_EQ(first.outcome->ToJson(), again.outcome->ToJson());
  EXPECT_EQ(first.pointerTrace, again.pointerTrace);
  EXPECT_NE(first.pointerTrace, other.pointerTrace);  // its own reactions and aim
}

}  // namespace
