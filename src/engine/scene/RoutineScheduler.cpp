/*
 * Keeps suspended coroutines in two lists, one for timed waits and one for end-of-frame waits, and
 * owns their handles. Start and both resume passes go through Queue, which reads the wait the
 * coroutine left in its promise and files it, or destroys it once finished. Each resume pass
 * checks the owner first, so a routine whose owner died is destroyed instead of resumed.
 */
#include "engine/scene/RoutineScheduler.h"

#include <utility>

namespace engine {

namespace {
bool OwnerGone(const Ref<const Tracked>& owner) {
  const Tracked* target = owner.Get();
  return target == nullptr || target->IsDying();
}

// Game time is summed from frame times; a microsecond of slack keeps a wait of exactly
// n frames from slipping a frame on rounding.
constexpr double kClockSlack = 1e-6;
}  // namespace

void RoutineScheduler::Start(const Tracked& owner, FrameRoutine routine, double now, std::uint64_t frame) {
  // From here the FrameRoutine no longer destroys the coroutine; the scheduler must.
  FrameRoutine::Handle handle = routine.Release();
  if (!handle) return;
  Queue({handle, Ref<const Tracked>(&owner), 0.0, 0}, now, frame);
}

void RoutineScheduler::Queue(Suspended routine, double now, std::uint64_t frame) {
  // A finished coroutine stays suspended at its end, so its frame is freed here.
  if (routine.handle.done()) {
    routine.handle.destroy();
    return;
  }
  // Resetting the wait keeps an old request from being read again if the routine next suspends on
  // something that writes none.
  const RoutineWait wait = std::exchange(routine.handle.promise().wait, RoutineWait{});
  switch (wait.kind) {
    case RoutineWait::Kind::Seconds:
      routine.resumeAt = now + wait.seconds;
      routine.waitFrame = frame;
      timeWaits_.push_back(std::move(routine));
      return;
    case RoutineWait::Kind::EndOfFrame:
      routine.waitFrame = frame;
      endOfFrameWaits_.push_back(std::move(routine));
      return;
    case RoutineWait::Kind::None:
      // Suspended on something the scheduler does not know: it can never resume.
      routine.handle.destroy();
      return;
  }
}

void RoutineScheduler::ResumeTimeWaits(double now, std::uint64_t frame) {
  std::vector<Suspended> pending;
  // Resumed code may start new routines; they go into the emptied list and do not disturb this
  // loop.
  pending.swap(timeWaits_);
  for (Suspended& routine : pending) {
    if (OwnerGone(routine.owner)) {
      routine.handle.destroy();
      continue;
    }
    // A wait of 0 begun in frame 10 is due at once by time, but 10 < 10 fails, so it resumes in
    // frame 11.
    const bool due = routine.waitFrame < frame && now + kClockSlack >= routine.resumeAt;
    if (!due) {
      timeWaits_.push_back(std::move(routine));
      continue;
    }
    routine.handle.resume();
    Queue(std::move(routine), now, frame);
  }
}

void RoutineScheduler::ResumeEndOfFrame(double now, std::uint64_t frame) {
  std::vector<Suspended> pending;
  pending.swap(endOfFrameWaits_);
  for (Suspended& routine : pending) {
    if (OwnerGone(routine.owner)) {
      routine.handle.destroy();
      continue;
    }
    routine.handle.resume();
    // A second end-of-frame wait lands in the fresh list: the next frame's.
    Queue(std::move(routine), now, frame);
  }
}

void RoutineScheduler::DropDeadOwners() {
  for (std::vector<Suspended>* list : {&timeWaits_, &endOfFrameWaits_}) {
    std::size_t kept = 0;
    for (Suspended& routine : *list) {
      if (!OwnerGone(routine.owner)) {
        (*list)[kept++] = std::move(routine);
      } else {
        routine.handle.destroy();
      }
    }
    list->resize(kept);
  }
}

void RoutineScheduler::Clear() {
  for (std::vector<Suspended>* list : {&timeWaits_, &endOfFrameWaits_}) {
    std::vector<Suspended> doomed;
    // Destroying a coroutine runs its locals' destructors, so the member list is emptied before
    // the walk.
    doomed.swap(*list);
    for (Suspended& routine : doomed) routine.handle.destroy();
  }
}

}  // namespace engine
