// roadfill sim --frame-costs prints what the run's frames cost, and --real-time runs them
// at the wall clock's pace, as the page does (bench/frame-budget.sh compares the two).
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "shell/headless/SimCommand.h"

namespace {

struct SimResult {
  int code;
  std::string out;
  double seconds;
};

SimResult Sim(const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  const auto start = std::chrono::steady_clock::now();
  const int code = game::RunSim(args);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return {code, testing::internal::GetCapturedStdout(), seconds};
}

TEST(SimFrameCosts, TheRunPrintsOneLineOfItsFramesCosts) {
  const SimResult run = Sim({"--frames", "40", "--frame-costs", "--log-level", "error"});
  ASSERT_EQ(run.code, 0);
  const std::string::size_type at = run.out.find("{\"frameCosts\":{\"frames\":40,\"logic\":{\"mean\":");
  ASSERT_NE(at, std::string::npos) << run.out;
  EXPECT_TRUE(at == 0 || run.out[at - 1] == '\n') << "the costs are a line of their own";
  EXPECT_EQ(run.out.find("frameCosts", at + 3), std::string::npos) << "printed once";
}

TEST(SimFrameCosts, RealTimeRunsOneFrameEachFrameTime) {
  // 30 frames of 10 ms: at least 0.29 s of wall clock (the first frame starts at once).
  const SimResult run = Sim({"--frames", "30", "--dt", "0.01", "--real-time", "--log-level", "error"});
  ASSERT_EQ(run.code, 0);
  EXPECT_GE(run.seconds, 0.29);
}

}  // namespace
