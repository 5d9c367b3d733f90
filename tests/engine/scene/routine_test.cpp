/*
 * Runs coroutine routines on a stepped test world and checks in which frame each wait ends. A Host
 * component starts a routine, the routine appends the current frame number to marks as it resumes,
 * and the test compares that list after stepping the world. The last tests cover release of a
 * routine with its owner and how the clock treats unusable frame times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/Time.h"

namespace {

using engine::FrameRoutine;
using engine::WaitEndOfFrame;
using engine::WaitSeconds;
using testing_support::TestWorld;

class Host final : public engine::Behaviour {
 public:
  // Notes the frame of each step it reaches.
  FrameRoutine EndOfFrames(int waits) {
    marks.push_back(engine::Time::Frame());
    for (int i = 0; i < waits; ++i) {
      co_await WaitEndOfFrame{};
      marks.push_back(engine::Time::Frame());
    }
  }
  FrameRoutine Seconds(double s) {
    co_await WaitSeconds{s};
    marks.push_back(engine::Time::Frame());
  }
  // Holds a handle, to show its frame is released when the owner dies.
  FrameRoutine Forever(std::shared_ptr<int> token) {
    // The token is taken by value, so the suspended coroutine itself owns one reference; a
    // reference parameter would leave the count unchanged and prove nothing.
    for (;;) co_await WaitSeconds{0.01 * *token};
  }
  std::vector<std::uint64_t> marks;
};

TEST(FrameRoutine, RunsAtOnceToItsFirstWait) {
  TestWorld world;
  Host& host = world.CreateWith<Host>("host");
  host.StartRoutine(host.EndOfFrames(1));
  EXPECT_EQ(host.marks, std::vector<std::uint64_t>{0});
}

TEST(FrameRoutine, ThreeEndOfFrameWaitsInARowSpanThreeFrames) {
  TestWorld world;
  Host& host = world.CreateWith<Host>("host");
  world.Step();
  host.StartRoutine(host.EndOfFrames(3));  // between frames 1 and 2, like a call inside frame 2
  // The fourth step finds no wait left: marks are 1 at the start, then 2, 3 and 4, and frame 5
  // adds none.
  world.Step(4);
  EXPECT_EQ(host.marks, (std::vector<std::uint64_t>{1, 2, 3, 4}));
}

TEST(FrameRoutine, SecondWaitsWithOddFrameTimes) {
  struct Case {
    const char* name;
    std::vector<double> frames;
    double wait;
    // 0 stands for never: no step has run at frame 0, so no wait can end there.
    std::uint64_t expectedFrame;
  };
  const Case cases[] = {
      {"sixty frames make a second", std::vector<double>(70, 1.0 / 60), 1.0, 60},
      {"zero-length frames never reach it", {0, 0, 0, 0}, 0.5, 0},
      {"one long frame", {1.0, 1.0}, 1.0, 1},
      {"a zero wait is the next frame", {0.0, 0.0}, 0.0, 1},
      {"varying frames", {0.3, 0.0, 0.25, 0.5, 0.1}, 1.0, 4},
  };
  for (const Case& c : cases) {
    TestWorld world;
    Host& host = world.CreateWith<Host>("host");
    host.StartRoutine(host.Seconds(c.wait));
    for (double dt : c.frames) world.Step(1, dt);
    if (c.expectedFrame == 0) {
      EXPECT_TRUE(host.marks.empty()) << c.name;
    } else {
      EXPECT_EQ(host.marks, std::vector<std::uint64_t>{c.expectedFrame}) << c.name;
    }
  }
}

TEST(FrameRoutine, DiesWithItsOwnerAndReleasesItsFrame) {
  TestWorld world;
  Host& host = world.CreateWith<Host>("host");
  auto token = std::make_shared<int>(1);
  host.StartRoutine(host.Forever(token));
  world.Step(5);
  // One reference is the test's own, the other the waiting routine's.
  EXPECT_EQ(token.use_count(), 2);
  world.GetScene().Destroy(host.Object());
  // Destroy only marks the object; this step deletes it and its routine, so host must not be used
  // afterwards.
  world.Step();
  EXPECT_EQ(token.use_count(), 1);
  EXPECT_EQ(world.GetScene().Routines().PendingCount(), 0u);
}

TEST(FrameRoutine, BadFrameTimesCountAsZero) {
  TestWorld world;
  world.StepEach({-1.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()});
  EXPECT_EQ(world.GetEngine().Clock().Now(), 0.0);
  // Rejected times add nothing to the clock, yet their frames still count.
  EXPECT_EQ(world.GetEngine().Clock().Frame(), 3u);
}

TEST(FrameClock, SystemDeltaIsClampedInOnePlace) {
  using engine::FrameClock;
  EXPECT_DOUBLE_EQ(FrameClock::ClampSystemDelta(0.016), 0.016);
  EXPECT_DOUBLE_EQ(FrameClock::ClampSystemDelta(5.0), FrameClock::kMaxSystemDelta);
  EXPECT_DOUBLE_EQ(FrameClock::ClampSystemDelta(-0.5), 0.0);
  EXPECT_DOUBLE_EQ(FrameClock::ClampSystemDelta(std::numeric_limits<double>::quiet_NaN()), 0.0);
}

}  // namespace
