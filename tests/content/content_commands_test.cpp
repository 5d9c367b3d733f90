/*
 * Runs the lint, preview and sim commands as plain functions inside the test process and checks
 * their exit codes and printed text. Shipped content must pass the lint, while the fixtures supply
 * a known road and known faults with exact messages.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ContentFixtures.h"
#include "TestWorld.h"
#include "shell/headless/SimCommand.h"
#include "tools/LintCommand.h"
#include "tools/PreviewCommand.h"

namespace {

using content_fixtures::FixturePath;

struct CommandRun {
  int code;
  std::string out;
};

// Takes any callable that accepts the arguments and returns an exit code. The command has to
// finish before the captured text is fetched, since fetching also ends the capture. Stderr is not
// captured here.
template <class Command>
CommandRun Capture(Command command, const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  const int code = command(args);
  return {code, testing::internal::GetCapturedStdout()};
}

TEST(LintCommand, EveryShippedFileIsOk) {
  // Directory order is unspecified, which does no harm: the whole list goes into one run that must
  // print a single "ok".
  std::vector<std::string> files;
  const auto shipped = content_fixtures::ShippedContent();
  files.push_back((shipped / "scene.json").string());
  for (const char* folder : {"templates", "levels"})
    for (const auto& item : std::filesystem::directory_iterator(shipped / folder)) files.push_back(item.path());
  const CommandRun run = Capture(leveltools::RunLint, files);
  EXPECT_EQ(run.out, "ok\n");
  EXPECT_EQ(run.code, 0);
}

// A file from outside the tree is checked against the tree it would join, in place of
// the tree's template of the same name.
TEST(LintCommand, PrintsTheProblemsAndFails) {
  // The same string is passed in and expected back at the start of the message, so the test does
  // not depend on where the fixtures lie.
  const std::string broken = FixturePath("broken/values_not_integers.json").generic_string();
  const CommandRun run = Capture(leveltools::RunLint, {"--content", FixturePath("base").string(), broken});
  EXPECT_EQ(run.out, broken + ": Field._values: expected an array of integers\n");
  EXPECT_EQ(run.code, 1);
}

TEST(PreviewCommand, PrintsTheRoadFromTheStartToTheFinish) {
  testing_support::TestWorld world;  // quiet log, clean records
  const CommandRun run = Capture(leveltools::RunPreview, {FixturePath("base/levels/a.json").string()});
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find(" row -2 -1  0 +1 +2\n   0  #  #  #  #  #\n"), std::string::npos) << run.out;
  // Row 16 is the first with a gap in the middle column and row 24 the last. One gap in each row
  // from 16 to 24 makes 24 - 16 + 1 = 9, which agrees with the hole count checked at the end.
  EXPECT_NE(run.out.find("  15  #  #  #  #  #\n  16  #  #  .  #  #\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  24  #  #  .  #  #\n  25  #  #  #  #  #\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  30  F  F  F  F  F   finish\n\nholes: 9\n"), std::string::npos) << run.out;
}

// Bad content stops the run before anything is built, one line per problem.
TEST(SimCommand, RefusesBadContentAndExitsNonZero) {
  // The streams are captured separately because the test tells them apart: the problem must be on
  // stderr and stdout must stay empty.
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const int code = game::RunSim({"--content", FixturePath("broken_tree").string(), "--frames", "1"});
  const std::string out = testing::internal::GetCapturedStdout();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 1);
  EXPECT_NE(err.find("broken_tree/levels/bad.json: Field._values: expected an array of integers\n"), std::string::npos)
      << err;
  EXPECT_EQ(out, "");  // no run, no summary
}

}  // namespace
