// roadfill sim --trials: each level played N times from a fresh start by the chosen
// player, one summary line a level, the same lines for the same seed; and the option
// combinations it cannot run are refused with one line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/headless/LevelTrials.h"
#include "shell/headless/SimCommand.h"

namespace {

// Runs the sim command in-process with its output captured, splits that text into lines to check
// the summaries, and tests option parsing and trial play directly. Only the first test goes
// through RunSim; the others call ParseSimOptions, and the bot test hands the parsed options on to
// PlayLevelTrials. When splitting, a final newline adds no empty line, so "a\nb\n" gives two
// lines, while an empty line in the middle is kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find('\n', at);
    // With no newline left, end is npos and the count is huge; substr cuts it at the end of the
    // text, so an unterminated last line is kept whole.
    lines.push_back(text.substr(at, end - at));
    at = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

std::string RunQuietly(const std::vector<std::string>& args, int& code) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  code = game::RunSim(args);
  // Captured stderr is dropped, but the capture must still be ended: gtest allows one per stream
  // at a time, and the first test calls this helper twice.
  testing::internal::GetCapturedStderr();
  return testing::internal::GetCapturedStdout();
}

TEST(SimTrials, PrintOneSummaryALevelTheSameForASeed) {
  const std::vector<std::string> args = {
      "--content", ROADFILL_CONTENT_DIR, "--player", "human",       "--trials", "2", "--seed",
      "5",         "--levels",           "2",        "--log-level", "warning"};
  int code = -1;
  const std::string first = RunQuietly(args, code);
  EXPECT_EQ(code, 0);
  const std::vector<std::string> lines = Lines(first);
  ASSERT_EQ(lines.size(), 2u) << first;
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the
  // line begins with this text.
  EXPECT_EQ(lines[0].rfind(R"({"level":1,"player":"human","fps":60,"trials":2,)", 0), 0u) << lines[0];
  EXPECT_EQ(lines[1].rfind(R"({"level":2,"player":"human",)", 0), 0u) << lines[1];
  EXPECT_NE(lines[0].find("\"unfinished\":0"), std::string::npos) << lines[0];
  EXPECT_EQ(RunQuietly(args, code), first);
}

TEST(SimTrials, TheBotWinsItsTrialsOfTheFirstLevelFromItsStartPrompt) {
  game::SimOptions options;
  std::string error;
  ASSERT_TRUE(game::ParseSimOptions(
      {"--content", ROADFILL_CONTENT_DIR, "--player", "bot", "--trials", "2", "--levels", "1"}, options, error))
      << error;
  std::string problems;
  const game::LevelTrialSummary summary = game::PlayLevelTrials(options, 1, problems);
  EXPECT_EQ(problems, "");
  EXPECT_EQ(summary.trials, 2);
  EXPECT_EQ(summary.won, 2);
  EXPECT_GT(summary.meanSeconds, 5.0);  // from the tap on the prompt to the finish
}

TEST(SimTrials, CombinationsItCannotRunAreRefused) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--player", "robot"}, "bad value for --player: robot (bot or human)"},
      {{"--player", "human", "--trials", "3"}, "--trials needs --levels K, at least --first-level"},
      {{"--trials", "3", "--levels", "2"}, "--trials needs a player (--player human or --player bot)"},
      {{"--player", "bot", "--trials", "3", "--levels", "2", "--first-level", "3"},
       "--trials needs --levels K, at least --first-level"},
      {{"--first-level", "2"}, "--first-level needs --trials"},
      {{"--player", "bot", "--trials", "3", "--levels", "2", "--record", "x.jsonl"},
       "--trials plays on its own: no --record, --replay or --render"},
      {{"--player", "bot", "--trials", "0", "--levels", "2"}, "bad value for --trials: 0"},
  };
  for (const Case& c : cases) {
    // Fresh options for each case, so that values stored before one refusal cannot affect the
    // next.
    game::SimOptions options;
    std::string error;
    EXPECT_FALSE(game::ParseSimOptions(c.args, options, error)) << c.error;
    EXPECT_EQ(error, c.error);
  }
}

}  // namespace
