#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/FramePhase.h"

namespace engine {

// What each frame of a run costs on this machine's clock, split as the engine runs it:
// the physics step, the render (the scene walk, the lists and the GL calls) and the
// rest, which is the game's logic (input, behaviours, waits, animation, end of frame).
// Installed with Engine::SetPhaseObserver; a frame is from its clock phase to the end
// of its destruction phase. The native sim (--frame-costs) and the page (?frame-costs)
// report the same figures, so a replay's costs compare build against build.
class FrameCosts final : public FramePhaseObserver {
 public:
  // Frames past this many are counted but not kept: a page left running for hours
  // holds a bounded list (at 60 fps, about half an hour of frames).
  static constexpr std::size_t kMaxKeptFrames = 100000;

  struct Frame {
    float logic = 0.0f;    // µs
    float physics = 0.0f;  // µs
    float render = 0.0f;   // µs
    float Whole() const { return logic + physics + render; }
  };

  void PhaseBegan(FramePhase phase) override;
  void PhaseEnded(FramePhase phase) override;

  const std::vector<Frame>& Frames() const { return frames_; }
  std::size_t FramesSeen() const { return seen_; }

  // The kept frames (their indices, from 0) whose logic and physics took the most: the
  // slowest hundredth, at least one, in frame order. Whether the same frames are slow
  // run after run tells the game's own slow frames from the machine's.
  std::vector<std::size_t> SlowestFrames() const;

  // {"frames":N,"logic":{"mean":..,"p50":..,"p99":..,"max":..},"physics":{...},
  //  "logicAndPhysics":{...},"render":{...},"frame":{...},"slowest":[[index,µs],...]}, in
  //  µs; all zeros (and no slowest) before the first frame.
  std::string ToJson() const;

 private:
  using Clock = std::chrono::steady_clock;
  Clock::time_point frameBegan_;
  Clock::time_point phaseBegan_;
  Frame current_;
  bool inFrame_ = false;
  std::size_t seen_ = 0;
  std::vector<Frame> frames_;
};

}  // namespace engine
