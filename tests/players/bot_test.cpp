// The shipped levels against the bot: every one is won by steering, and from the
// second on none is won with the joystick at rest.
#include "players/Bot.h"

#include <gtest/gtest.h>

#include "ContentFixtures.h"
#include "engine/core/Log.h"
#include "players/OutcomeWatcher.h"
#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"
#include "shell/headless/GameSession.h"

namespace {

// Plays from boot with one seed until `count` outcomes are in or the frame limit is reached. A run
// that gets stuck returns a shorter list, so callers check its size before they index it.
std::vector<game::Outcome> PlayOutcomes(int count, bool steer, std::uint64_t seed) {
  Tools::SingletonRecords::ResetAllForTests();
  Tools::Pauser::ResetIdsForTests();
  const engine::LogLevel shown = engine::Log::MinLevel();
  engine::Log::SetMinLevel(engine::LogLevel::Warning);  // the run's per-frame lines
  std::vector<game::Outcome> outcomes;
  {
    // The inner block ends the watcher, bot and session before the singleton records are cleared
    // below it.
    game::GameSession session({content_fixtures::ShippedContent(), {}, seed, {}});
    std::string problems;
    EXPECT_TRUE(session.Boot(problems)) << problems;
    game::Bot bot(session.Pointer(), game::Bot::Options{steer});
    game::OutcomeWatcher watcher;
    // The limit is shared by the whole run: 23 outcomes allow 920,000 frames, and a slow level may
    // use what quick ones left over.
    for (int frame = 0; frame < 40000 * count && static_cast<int>(outcomes.size()) < count; ++frame) {
      bot.BeforeFrame();
      session.Step(1.0 / 60.0);
      if (auto outcome = watcher.AfterFrame()) outcomes.push_back(*outcome);
    }
  }
  Tools::SingletonRecords::ResetAllForTests();
  engine::Log::SetMinLevel(shown);
  return outcomes;
}

TEST(Bot, WinsEveryShippedLevel) {
  const std::vector<game::Outcome> outcomes = PlayOutcomes(23, true, 1);
  ASSERT_EQ(outcomes.size(), 23u);
  for (const game::Outcome& o : outcomes) EXPECT_TRUE(o.won) << o.ToJson();
  EXPECT_EQ(outcomes.back().level, 23);
}

TEST(Bot, WithTheJoystickAtRestTheSecondLevelIsLostAndReplayed) {
  const std::vector<game::Outcome> outcomes = PlayOutcomes(3, false, 1);
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_TRUE(outcomes[0].won);
  // Both later outcomes carry level 2: after a loss the same level comes up again instead of level
  // 3.
  for (int i : {1, 2}) {
    EXPECT_FALSE(outcomes[i].won) << outcomes[i].ToJson();
    EXPECT_EQ(outcomes[i].level, 2);
  }
}

}  // namespace
