// roadfill sim refuses what it cannot run soundly with one line and a non-zero exit:
// frame times no device gives, input files it cannot read, a record it cannot write.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "engine/files/BoundedFileRead.h"
#include "shell/headless/SimCommand.h"

namespace {

// The two streams are kept apart so that a test can require an empty stdout beside the refusal on
// stderr.
struct SimRun {
  int code;
  std::string out;
  std::string err;
};

SimRun Sim(const std::vector<std::string>& args) {
  testing::internal::CaptureStderr();
  testing::internal::CaptureStdout();
  const int code = game::RunSim(args);
  SimRun run{code, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
  return run;
}

// Without a newline, find gives npos and substr returns the whole text, so a one-line message
// needs no special case.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// The range is open at 0 and closed at 0.1: "0" and "0.1000001" sit just outside it, while "nan"
// and "inf" parse as floating-point values yet must be refused too.
TEST(SimRefusals, FrameTimesOutsideWhatADeviceGivesAreRefusedWithTheRange) {
  for (const char* dt : {"0", "-0.01", "0.1000001", "1e9", "1e30", "nan", "inf"}) {
    SCOPED_TRACE(dt);
    const SimRun run = Sim({"--dt", dt, "--frames", "1"});
    EXPECT_EQ(run.code, 2);
    // The value is echoed as it was typed. Any lines after the first are left unchecked.
    EXPECT_EQ(FirstLine(run.err), std::string("roadfill sim: bad value for --dt: ") + dt +
                                      " (a frame time in seconds, more than 0 and at most 0.1)");
    EXPECT_EQ(run.out, "");
  }
  game::SimOptions options;
  std::string error;
  // The upper bound itself is accepted. Parsing alone is enough here, so no game is run.
  for (const char* dt : {"0.1", "0.0001", "0.016666666666666666"})
    EXPECT_TRUE(game::ParseSimOptions({"--dt", dt}, options, error)) << dt << ": " << error;
}

TEST(SimRefusals, ARecordThatCannotBeWrittenFailsTheRun) {
  // /dev/full opens but refuses every write: only the stream's state shows it.
  const SimRun run = Sim({"--content", ROADFILL_CONTENT_DIR, "--frames", "2", "--record", "/dev/full"});
  EXPECT_EQ(run.code, 2);
  // The run sets no --log-level, so the message is looked for anywhere in stderr instead of being
  // compared with all of it.
  EXPECT_NE(run.err.find("roadfill sim: cannot write /dev/full\n"), std::string::npos) << run.err;
}

// The errors count lines from 1. The second case's frame is 2^63, one more than a signed 64-bit
// integer holds, against an upper limit of 2^32.
TEST(SimRefusals, AReplayWithValuesOfTheWrongTypeOrAnAbsurdEndIsRefused) {
  testing_support::TempDir dir;
  struct Case {
    const char* lines;
    const char* error;
  };
  const Case cases[] = {
      {R"({"roadfill":"input","version":1,"touch":"yes"})", "line 1: touch: expected true or false"},
      {"{\"roadfill\":\"input\",\"version\":1}\n{\"frame\":9223372036854775808,\"end\":true}",
       "line 2: frame: expected a frame number from 1 to 4294967296"},
  };
  for (const Case& c : cases) {
    const std::string path = (dir / "input.jsonl").string();
    // Each case writes over the same file; opening the stream truncates it, so nothing of the
    // previous case remains.
    std::ofstream(path) << c.lines << "\n";
    const SimRun run = Sim({"--replay", path});
    EXPECT_EQ(run.code, 2) << c.lines;
    // Compares all of stderr, so a second message would fail the test.
    EXPECT_EQ(run.err, "roadfill sim: " + path + ": " + c.error + "\n");
    EXPECT_EQ(run.out, "");
  }
}

TEST(SimRefusals, FilesThatNeverEndAreRefusedUnread) {
  // Devices, a replay past the read limit, and a content tree whose scene or one of
  // whose levels is a device: one line each, at once, without reading them.
  testing_support::TempDir dir;
  const std::string huge = (dir / "huge.jsonl").string();
  std::ofstream(huge) << "{}";
  // One byte past the limit is the smallest size that must be refused. Resizing reaches it without
  // writing the contents out.
  std::filesystem::resize_file(huge, engine::kMaxReadFileBytes + 1);
  for (const std::string& replay : {std::string("/dev/zero"), std::string("/dev/urandom"), huge}) {
    SCOPED_TRACE(replay);
    const SimRun run = Sim({"--replay", replay});
    EXPECT_EQ(run.code, 2);
    // The oversized file is a regular file, so its reason is the size; the two devices are refused
    // for their kind.
    EXPECT_EQ(FirstLine(run.err), "roadfill sim: cannot read " + replay + ": " +
                                      (replay == huge ? "larger than the 16 MiB a game file may hold"
                                                      : "not a regular file (a device, a pipe or a socket)"));
  }
  for (const char* file : {"scene.json", "levels/level02.json"}) {
    SCOPED_TRACE(file);
    const std::filesystem::path tree = dir / "content";
    // The second round reuses the path. The tree left by the first must go, because the copy fails
    // on files that already exist.
    std::filesystem::remove_all(tree);
    std::filesystem::copy(ROADFILL_CONTENT_DIR, tree, std::filesystem::copy_options::recursive);
    std::filesystem::remove(tree / file);
    std::filesystem::create_symlink("/dev/zero", tree / file);
    const SimRun run = Sim({"--content", tree.string(), "--frames", "1"});
    // Content that cannot be read exits with 1, where a bad option or replay file exits with 2.
    EXPECT_EQ(run.code, 1);
    EXPECT_THAT(run.err, testing::HasSubstr(": not a regular file (a device, a pipe or a socket)\n"));
  }
}

}  // namespace

namespace {

// Every number a user gives states its range in --help.
TEST(SimRefusals, TheHelpStatesTheRangeOfEveryNumber) {
  // The expected pieces are copied word for word from the help, spacing included, so rewording or
  // realigning an option's text means changing them here.
  const std::string help = game::SimOptionHelp();
  for (const char* range :
       {"--frames N            frames to run (600), from 0 to 2147483647", "more than 0 and at most 0.1",
        "(1), from 0 to 18446744073709551615", "stop after K level outcomes (1 to 2147483647)",
        "the frame (1 to 2147483647)", "(540x960), each side from 64 to 4096"}) {
    EXPECT_NE(help.find(range), std::string::npos) << range << "\n" << help;
  }
  game::SimOptions options;
  std::string error;
  // One past the largest 32-bit signed integer, the first value above the range in the help. The
  // next two lines try the value just below the minimum of --levels and the largest size allowed.
  EXPECT_FALSE(game::ParseSimOptions({"--frames", "2147483648"}, options, error));
  EXPECT_FALSE(game::ParseSimOptions({"--levels", "0"}, options, error));
  EXPECT_TRUE(game::ParseSimOptions({"--size", "4096x4096"}, options, error)) << error;
}

}  // namespace
