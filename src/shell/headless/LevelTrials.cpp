#include "shell/headless/LevelTrials.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "players/Bot.h"
#include "players/HumanPlayer.h"
#include "players/OutcomeWatcher.h"
#include "rules/field/Field.h"
#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"
#include "rules/level/Level.h"
#include "shell/headless/GameSession.h"

namespace game {

namespace {

constexpr double kTrialSeconds = 120.0;  // a trial that has not finished by then is stuck

// SplitMix64: seeds for the trials that differ in every bit from one trial to the next.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9e3779b97f4a7c15ULL;
  x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
  x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

struct TrialResult {
  bool finished = false;
  Outcome outcome;
  double seconds = 0.0;
};

TrialResult PlayTrial(const SimOptions& options, int level, std::uint64_t seed, std::string& problems) {
  TrialResult result;
  // Each trial is a game of its own, as if the app had just started: the singletons'
  // records and the delay ids outlive a scene, so they start afresh (the reset the
  // test harness uses between tests).
  Tools::SingletonRecords::ResetAllForTests();
  Tools::Pauser::ResetIdsForTests();
  GameSession session({options.content, {}, seed, {}});
  if (options.sizeSet) session.GetApp().Resize(options.width, options.height, 1.0f);
  if (!session.Boot(problems)) return result;
  // The game builds level 0 three frame ends after it starts; asked before the first
  // frame, it builds this level in its place, as the first level the player sees.
  if (Level* game = Level::Instance()) game->StartLevel(level - 1);

  std::optional<Bot> bot;
  std::optional<HumanPlayer> human;
  if (options.human)
    human.emplace(session.Pointer(), HumanPlayer::Options{seed});
  else
    bot.emplace(session.Pointer(), Bot::Options{!options.botTapsOnly});
  OutcomeWatcher watcher;
  const auto frames = static_cast<long long>(std::ceil(kTrialSeconds / options.dt));
  long long startedAt = -1;
  for (long long frame = 0; frame < frames; ++frame) {
    if (human) human->BeforeFrame();
    if (bot) bot->BeforeFrame();
    session.Step(options.dt);
    const Level* game = Level::Instance();
    const Field* field = game != nullptr ? game->Field() : nullptr;
    if (startedAt < 0 && field != nullptr && field->State() == Field::MyState::go) startedAt = frame;
    if (std::optional<Outcome> outcome = watcher.AfterFrame()) {
      result.finished = true;
      result.outcome = *outcome;
      result.seconds = static_cast<double>(frame - startedAt) * options.dt;
      break;
    }
  }
  return result;
}

}  // namespace

std::string LevelTrialSummary::ToJson() const {
  char text[320];
  const double rate = trials > 0 ? static_cast<double>(won) / trials : 0.0;
  std::snprintf(text, sizeof text,
                "{\"level\":%d,\"player\":\"%s\",\"fps\":%.0f,\"trials\":%d,\"won\":%d,\"winRate\":%.2f,"
                "\"meanProgress\":%.2f,\"meanSeconds\":%.1f,\"unfinished\":%d}",
                level, player.c_str(), fps, trials, won, rate, meanProgress, meanSeconds, unfinished);
  return text;
}

LevelTrialSummary PlayLevelTrials(const SimOptions& options, int level, std::string& problems) {
  LevelTrialSummary summary;
  summary.level = level;
  summary.player = options.human ? "human" : "bot";
  summary.fps = 1.0 / options.dt;
  int finished = 0;
  for (int trial = 0; trial < options.trials; ++trial) {
    const std::uint64_t seed = Mix(options.seed ^ Mix(static_cast<std::uint64_t>(level) * 1000003ULL + trial));
    const TrialResult result = PlayTrial(options, level, seed, problems);
    if (!problems.empty()) return summary;
    ++summary.trials;
    if (!result.finished) {
      ++summary.unfinished;
      continue;
    }
    ++finished;
    if (result.outcome.won) ++summary.won;
    // A level without holes has no progress to speak of (NaN): it counts as none.
    summary.meanProgress += std::isfinite(result.outcome.progress) ? result.outcome.progress : 0.0;
    summary.meanSeconds += result.seconds;
  }
  if (finished > 0) {
    summary.meanProgress /= finished;
    summary.meanSeconds /= finished;
  }
  return summary;
}

int RunLevelTrials(const SimOptions& options) {
  int exitCode = 0;
  for (int level = options.firstLevel; level <= options.levels; ++level) {
    std::string problems;
    const LevelTrialSummary summary = PlayLevelTrials(options, level, problems);
    if (!problems.empty()) {
      std::fputs(problems.c_str(), stderr);
      std::fprintf(stderr, "roadfill sim: the content was refused\n");
      return 1;
    }
    std::printf("%s\n", summary.ToJson().c_str());
    std::fflush(stdout);
    if (summary.unfinished > 0) exitCode = 3;
  }
  return exitCode;
}

}  // namespace game
