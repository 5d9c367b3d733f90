#pragma once

#include <cstdint>

namespace engine {

// Frame time, game clock and the target frame rate. The game logic uses whatever frame
// time it is given; only the backends' system clocks are clamped (ClampSystemDelta).
class FrameClock {
 public:
  // Starts a frame of dt seconds. A negative or non-finite dt counts as 0.
  void BeginFrame(double dt);

  float Delta() const { return delta_; }
  double Now() const { return now_; }
  // 1 during the first frame, 0 before any frame.
  std::uint64_t Frame() const { return frame_; }

  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // The frame time to aim for: 1 / target, or 1/60 without a target.
  double TargetFrameTime() const;

  // The one place where a system clock's reading becomes a frame time: after a stall,
  // a debugger stop or a hidden browser tab the step is capped, so the game never
  // jumps ahead (no catch-up spiral), and a clock that ran backwards gives 0.
  static constexpr double kMaxSystemDelta = 0.1;
  static double ClampSystemDelta(double seconds);

 private:
  float delta_ = 0.0f;
  double now_ = 0.0;
  std::uint64_t frame_ = 0;
  int targetFrameRate_ = -1;
};

}  // namespace engine
