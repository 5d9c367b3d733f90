#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "ContentFixtures.h"
#include "TempDir.h"
#include "TestWorld.h"
#include "shell/headless/LintCommand.h"
#include "shell/headless/PreviewCommand.h"
#include "shell/headless/SimCommand.h"

namespace {

using content_fixtures::FixturePath;

struct CommandRun {
  int code;
  std::string out;
};

template <class Command>
CommandRun Capture(Command command, const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  const int code = command(args);
  return {code, testing::internal::GetCapturedStdout()};
}

TEST(LintCommand, EveryShippedFileIsOk) {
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
  const std::string broken = FixturePath("broken/values_not_integers.json").generic_string();
  const CommandRun run = Capture(leveltools::RunLint, {"--content", FixturePath("base").string(), broken});
  EXPECT_EQ(run.out, broken + ": Field._values: expected an array of integers\n");
  EXPECT_EQ(run.code, 1);
}

// A level in the chain that loads but cannot play as meant is a warning: printed, and
// the lint still passes.
TEST(LintCommand, WarnsAboutALevelThatCanNeverBeWonOrThrowsFoodWithNoFood) {
  testing_support::TempDir dir;
  struct Case {
    const char* level;
    const char* warning;
  };
  const Case cases[] = {
      {R"({ "extends": "field_base", "components": { "Field": { "Length": 10, "SkipRows": 0, "Next": "b" } } })",
       "level 'a' lays no hole: it can never be won"},
      {R"({ "extends": "field_base", "components": { "Field": { "Length": 10, "_values": [0, 32], "Next": "b" } } })",
       "level 'a' lays no hole: it can never be won"},  // bit 5 is off the road
      {R"({ "extends": "field_base", "components": { "Field": { "Length": 10, "_burgers": [20, 24], "Next": "b" } } })",
       "level 'a' throws food at 2 rows, but SpawnTemplates.Burger is not set: none flies"},
  };
  const std::string scene = FixturePath("base/scene.json").generic_string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    const std::string level = (dir / "a.json").string();
    std::ofstream(level) << c.level;
    const CommandRun run = Capture(leveltools::RunLint, {"--content", FixturePath("base").string(), level});
    EXPECT_EQ(run.out, scene + ": Level: Level._firstField: warning: " + c.warning + "\nok\n");
    EXPECT_EQ(run.code, 0);
  }
}

// A scene.json alone in a folder is checked against the tree given, once per problem,
// not taken for a tree of its own (whose every template would be missing).
TEST(LintCommand, ASceneFileFromElsewhereIsCheckedAgainstTheTree) {
  testing_support::TempDir dir;
  const std::string scene = (dir / "scene.json").string();
  std::ofstream(scene) << R"({ "objects": [ { "name": "Level", "components": { "Level": { "_firstFeld": "a" } } } ] })";
  const CommandRun run = Capture(leveltools::RunLint, {"--content", FixturePath("base").string(), scene});
  EXPECT_EQ(run.out, scene + ": Level: Level._firstFeld: unknown field\n" + scene +
                         ": Level: Level._firstField: required template is not set\n");
  EXPECT_EQ(run.code, 1);
}

TEST(PreviewCommand, PrintsTheRoadFromTheStartToTheFinish) {
  testing_support::TestWorld world;  // quiet log, clean records
  const CommandRun run = Capture(leveltools::RunPreview, {FixturePath("base/levels/a.json").string()});
  EXPECT_EQ(run.code, 0) << run.out;
  EXPECT_NE(run.out.find(" row -2 -1  0 +1 +2\n   0  #  #  #  #  #\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  15  #  #  #  #  #\n  16  #  #  .  #  #\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  24  #  #  .  #  #\n  25  #  #  #  #  #\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("  30  F  F  F  F  F   finish\n\nholes: 9\n"), std::string::npos) << run.out;
}

// Bad content stops the run before anything is built, one line per problem.
TEST(SimCommand, RefusesBadContentAndExitsNonZero) {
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
