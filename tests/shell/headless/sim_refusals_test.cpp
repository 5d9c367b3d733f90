// roadfill sim refuses what it cannot run soundly with one line and a non-zero exit:
// frame times no device gives, input files it cannot read, a record it cannot write.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "shell/headless/SimCommand.h"

namespace {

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

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

TEST(SimRefusals, FrameTimesOutsideWhatADeviceGivesAreRefusedWithTheRange) {
  for (const char* dt : {"0", "-0.01", "0.1000001", "1e9", "1e30", "nan", "inf"}) {
    SCOPED_TRACE(dt);
    const SimRun run = Sim({"--dt", dt, "--frames", "1"});
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(FirstLine(run.err), std::string("roadfill sim: bad value for --dt: ") + dt +
                                      " (a frame time in seconds, more than 0 and at most 0.1)");
    EXPECT_EQ(run.out, "");
  }
  game::SimOptions options;
  std::string error;
  for (const char* dt : {"0.1", "0.0001", "0.016666666666666666"})
    EXPECT_TRUE(game::ParseSimOptions({"--dt", dt}, options, error)) << dt << ": " << error;
}

TEST(SimRefusals, ARecordThatCannotBeWrittenFailsTheRun) {
  // /dev/full opens but refuses every write: only the stream's state shows it.
  const SimRun run = Sim({"--content", ROADFILL_CONTENT_DIR, "--frames", "2", "--record", "/dev/full"});
  EXPECT_EQ(run.code, 2);
  EXPECT_NE(run.err.find("roadfill sim: cannot write /dev/full\n"), std::string::npos) << run.err;
}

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
    std::ofstream(path) << c.lines << "\n";
    const SimRun run = Sim({"--replay", path});
    EXPECT_EQ(run.code, 2) << c.lines;
    EXPECT_EQ(run.err, "roadfill sim: " + path + ": " + c.error + "\n");
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace
