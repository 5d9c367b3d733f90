#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Tracked.h"
#include "engine/scene/FrameRoutine.h"

namespace engine {

// Keeps the suspended routines and resumes them at the two points of the frame that
// the frame loop names. A routine belongs to an owner (an object or a component) and
// is destroyed, never resumed, once the owner is gone or being destroyed.
class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler() { Clear(); }

  // Takes a routine that has run to its first wait. now/frame are the clock's.
  void Start(const Tracked& owner, FrameRoutine routine, double now, std::uint64_t frame);

  // Routines waiting for seconds whose time has come; never ones that began waiting
  // in this same frame, so a wait of 0 lasts until the next frame.
  void ResumeTimeWaits(double now, std::uint64_t frame);
  // Routines waiting for the end of the frame. A routine that waits for the end of
  // the frame again from here resumes at the end of the next frame.
  void ResumeEndOfFrame(double now, std::uint64_t frame);
  // Destroys the routines of owners that are gone.
  void DropDeadOwners();
  void Clear();

  std::size_t PendingCount() const { return timeWaits_.size() + endOfFrameWaits_.size(); }

 private:
  struct Suspended {
    FrameRoutine::Handle handle;
    Ref<const Tracked> owner;
    double resumeAt;
    std::uint64_t waitFrame;
  };

  // Files a routine under the wait it asked for, or destroys it if it has ended.
  void Queue(Suspended routine, double now, std::uint64_t frame);

  std::vector<Suspended> timeWaits_;
  std::vector<Suspended> endOfFrameWaits_;
};

}  // namespace engine
