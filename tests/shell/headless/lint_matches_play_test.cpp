// roadfill lint loads a tree as the game boots it: what lint passes boots and plays,
// what it refuses the game refuses too. Each case is the shipped tree with a few
// files changed on disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "ContentFixtures.h"
#include "TempDir.h"
#include "TestWorld.h"
#include "shell/headless/GameSession.h"
#include "shell/headless/LintCommand.h"

namespace {

namespace fs = std::filesystem;

// The exit code of one lint call and what it printed: stdout first, then stderr appended, so the
// order of lines across the two streams is not kept.
struct LintRun {
  int code;
  std::string out;
};

// Runs lint in this process with both streams caught. The "ok" line goes to stdout, so an output
// that ends with "ok\n" also shows that nothing was printed to stderr.
LintRun Lint(const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = leveltools::RunLint(args);
  LintRun run{code, testing::internal::GetCapturedStdout()};
  run.out += testing::internal::GetCapturedStderr();
  return run;
}

// The temporary stream closes at the end of the statement, so the file is complete on disk before
// lint or the game opens it. An existing file is replaced; the parent folder must already exist,
// as a stream does not create it.
void Write(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A puff of a dust cloud whose own child is a cloud of chunk.
std::string SparkWithCloudOf(const std::string& chunk) {
  // The chunk name is pasted between the JSON quotes as it is, so it must need no escaping:
  // "fx_two" gives "_chunk": "fx_two".
  return R"({ "name": "Spark", "components": { "ParticleSystem": { "burstCount": 1, "maxParticles": 1 } },
    "children": [ { "name": "Again", "components": { "DustCloud": { "_chunk": ")" +
         chunk + R"(" } } } ] })";
}

// One edit of the shipped tree and the verdict that both lint and the game must give on it.
struct Case {
  const char* name;
  // Runs on a fresh copy of the shipped content, after the copy and before lint reads it.
  std::function<void(const fs::path& tree)> change;
  // Matched as a substring. For a refused case the same text must also appear in the problems that
  // Boot reports, so it has to be wording that both of them print.
  const char* lintSays;  // a line lint prints (problem or warning)
  // True expects lint to exit 1 and Boot to return false; false expects exit 0 and a successful
  // boot.
  bool refused;
};

// Each case copies the shipped tree, applies its change, lints the copy and then boots a session
// on that same copy. The two verdicts must agree, and a refusal must carry the same text from
// both.
TEST(LintMatchesPlay, WhatLintPassesBootsAndWhatItRefusesTheGameRefuses) {
  const std::vector<Case> cases = {
      {"a file the scene names is missing", [](const fs::path& t) { fs::remove(t / "templates/burger.json"); },
       "SpawnTemplates.Burger: no template named 'burger'", true},
      {"a template moved into a subfolder the game never reads",
       [](const fs::path& t) {
         // The folder has to exist before the rename, which does not create it.
         fs::create_directory(t / "templates/extra");
         fs::rename(t / "templates/blob.json", t / "templates/extra/blob.json");
       },
       "Caret._blobPrefab: no template named 'blob'", true},
      {"a folder where a file should be",
       [](const fs::path& t) {
         // The file must go first: a folder cannot be created under a name that a file still
         // holds.
         fs::remove(t / "templates/plank.json");
         fs::create_directory(t / "templates/plank.json");
       },
       "templates/plank.json: cannot read the file: it is a folder, not a file", true},
      {"a level that is a device that never ends",
       [](const fs::path& t) {
         // The link needs a free name, so the real level is removed first.
         fs::remove(t / "levels/level03.json");
         fs::create_symlink("/dev/zero", t / "levels/level03.json");
       },
       "levels/level03.json: cannot read the file: not a regular file (a device, a pipe or a socket)", true},
      {"a dust cloud whose puff is itself",
       [](const fs::path& t) { Write(t / "templates/fx_drop_spark.json", SparkWithCloudOf("fx_drop_spark")); },
       "DustCloud._chunk: template reference cycle: fx_drop_spark -> fx_drop_spark", true},
      {"a dust cloud loop of three templates",
       [](const fs::path& t) {
         // Each template names the next and the third names the first, so the cycle shows only
         // after following all three references.
         Write(t / "templates/fx_drop_spark.json", SparkWithCloudOf("fx_two"));
         Write(t / "templates/fx_two.json", SparkWithCloudOf("fx_three"));
         Write(t / "templates/fx_three.json", SparkWithCloudOf("fx_drop_spark"));
       },
       "template reference cycle: fx_drop_spark -> fx_two -> fx_three -> fx_drop_spark", true},
      {"a blob that carries a level",
       [](const fs::path& t) {
         // The loop passes through inheritance: the blob's child extends level01, which brings in
         // a Caret whose _blobPrefab is the blob again. The expected path names that inherited
         // Caret.
         Write(t / "templates/blob.json", R"({ "name": "Blob", "components": { "Blob": {},
           "MeshRenderer": { "mesh": { "shape": "box", "size": [1.8, 0.2, 1.8] } } },
           "children": [ { "name": "Inner", "extends": "level01" } ] })");
       },
       "Inner/Machine/Arm/Caret: Caret._blobPrefab: template reference cycle: blob -> blob", true},
      {"a level whose side block is the level",
       [](const fs::path& t) {
         // The level names itself as its SideBlock. Next still leads on to level02, so the cycle
         // comes from SideBlock alone.
         Write(t / "levels/level01.json", R"({ "extends": "field_base", "components": { "Field": {
           "Length": 40, "_values": [4], "SkipRows": 4, "SideBlock": "level01", "Next": "level02" } } })");
       },
       "Field.SideBlock: template reference cycle: level01 -> level01", true},
      // A chain that loops back through Next only repeats: no cycle.
      {"the last level leads back to the first",
       [](const fs::path& t) {
         Write(t / "levels/level02.json", R"({ "extends": "field_base", "components": { "Field": {
           "Length": 30, "_values": [4], "SkipRows": 4, "Next": "level01" } } })");
       },
       "ok", false},
      // Loads and plays, slowly on a phone: a warning, and lint still passes.
      {"a finish of 2,000 children",
       [](const fs::path& t) {
         std::string children;
         // The comma goes before every child but the first, which keeps the array valid JSON.
         for (int i = 0; i < 2000; ++i)
           children += std::string(i ? "," : "") + R"({ "name": "c)" + std::to_string(i) + R"(" })";
         // The 2000 children and the Finish object itself make the 2001 objects in the expected
         // warning.
         Write(t / "templates/finish.json", R"({ "name": "Finish", "children": [)" + children + "] }");
       },
       "templates/finish.json: warning: builds 2001 objects at once (more than 1000)", false},
      {"a puff of 10,000 particles in a cloud of twenty",
       [](const fs::path& t) {
         // 20 copies of up to 10000 particles each give the 200000 in the expected warning.
         Write(t / "templates/fx_drop_spark.json", R"({ "name": "Spark", "components": { "ParticleSystem": {
           "maxParticles": 10000, "burstCount": 10000, "rateOverTime": 1e38 } } })");
       },
       "DustCloud._chunk: warning: the cloud's 20 copies hold up to 200000 particles (more than 2000)", false},
      {"a level of 10,000 rows",
       [](const fs::path& t) {
         // The expected text stops before the estimated count, so the test does not depend on that
         // number.
         Write(t / "levels/level01.json", R"({ "extends": "field_base", "components": { "Field": {
           "Length": 10000, "_values": [4], "SkipRows": 4, "Next": "level02" } } })");
       },
       "levels/level01.json: Field.Length: warning: the road builds about", false},
  };
  testing_support::TestWorld quiet;  // quiet log, clean records
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new folder for each case keeps one case's edits out of the next. The session below is
    // declared later, so it is destroyed before the folder object.
    testing_support::TempDir dir;
    const fs::path tree = dir / "content";
    fs::copy(content_fixtures::ShippedContent(), tree, fs::copy_options::recursive);
    c.change(tree);

    // Naming just scene.json checks the whole tree: the cases expect problems found in templates/
    // and levels/ too.
    const LintRun lint = Lint({(tree / "scene.json").string()});
    EXPECT_EQ(lint.code, c.refused ? 1 : 0) << lint.out;
    EXPECT_THAT(lint.out, testing::HasSubstr(c.lintSays));
    // Warnings may come before it, but a pass still ends with the ok line.
    if (!c.refused) {
      EXPECT_THAT(lint.out, testing::EndsWith("ok\n"));
    }

    game::GameSession session({tree, {}, 1, {}});
    std::string problems;
    // An assert rather than an expect: a session whose boot result is wrong must not go on to be
    // stepped. It ends the whole test, so later cases are not run.
    ASSERT_EQ(session.Boot(problems), !c.refused) << problems;
    if (c.refused) {
      EXPECT_THAT(problems, testing::HasSubstr(c.lintSays));
    } else if (lint.out == "ok\n") {
      // It plays: the level is built three frame ends in, and runs. (What warns plays
      // too, but too slowly for a test.)
      for (int frame = 0; frame < 10; ++frame) session.Step(1.0 / 30.0);
    }
  }
}

// Covers both ways to be outside the content: a .json file one folder too deep, and a file
// directly in levels/ that is not .json.
TEST(LintMatchesPlay, AFileInATreeThatTheGameNeverReadsIsAProblem) {
  testing_support::TempDir dir;
  const fs::path tree = dir / "content";
  fs::copy(content_fixtures::ShippedContent(), tree, fs::copy_options::recursive);
  fs::create_directory(tree / "templates/extra");
  Write(tree / "templates/extra/spare.json", R"({ "name": "Spare" })");
  Write(tree / "levels/notes.txt", "not content");
  for (const char* file : {"templates/extra/spare.json", "levels/notes.txt"}) {
    SCOPED_TRACE(file);
    const LintRun lint = Lint({(tree / file).string()});
    EXPECT_EQ(lint.code, 1);
    // Compares the whole output. Both stray files are in the tree during each run, yet just the
    // one named on the command line is reported, and no ok line follows.
    EXPECT_EQ(lint.out, (tree / file).generic_string() +
                            ": the game never reads this file: a tree's content is its scene.json and the *.json "
                            "files directly in its templates/ and levels/\n");
  }
}

// Exit code 2 marks a wrong command line, apart from the 1 for bad content; asking for help is a
// success and exits 0.
TEST(LintMatchesPlay, WithoutAFileItSaysSoAndPrintsItsUsage) {
  const LintRun none = Lint({});
  EXPECT_EQ(none.code, 2);
  EXPECT_THAT(none.out,
              testing::StartsWith("roadfill lint: no file to check\nusage: roadfill lint [--content DIR] FILE...\n"));
  const LintRun help = Lint({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_THAT(help.out, testing::StartsWith("usage: roadfill lint"));
  EXPECT_THAT(help.out, testing::HasSubstr("more than 1000 objects"));
}

}  // namespace
