#pragma once

#include <exception>
#include <utility>

#include "engine/core/Coroutine.h"

namespace engine {

// What a suspended routine waits for. Written by the awaiters below and read by the
// scheduler, which alone decides when a routine resumes.
struct RoutineWait {
  enum class Kind { None, EndOfFrame, Seconds };
  Kind kind = Kind::None;
  double seconds = 0.0;
};

// A routine that runs across frames. Calling a routine function runs it at once up to
// its first wait; Scene::StartRoutine then hands it to the scheduler, which resumes it
// after each wait and destroys it when it ends or its owner dies.
//
//   FrameRoutine Blink() { co_await WaitSeconds{0.1}; Show(); co_await WaitEndOfFrame{}; }
class FrameRoutine {
 public:
  struct promise_type {
    RoutineWait wait;

    FrameRoutine get_return_object() { return FrameRoutine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_never initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  FrameRoutine() = default;
  FrameRoutine(FrameRoutine&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  FrameRoutine& operator=(FrameRoutine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  FrameRoutine(const FrameRoutine&) = delete;
  FrameRoutine& operator=(const FrameRoutine&) = delete;
  ~FrameRoutine() { Reset(); }

  bool Done() const { return !handle_ || handle_.done(); }
  Handle Release() { return std::exchange(handle_, nullptr); }

 private:
  explicit FrameRoutine(Handle handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = nullptr;
  }
  Handle handle_ = nullptr;
};

// Resumes at the end of the current frame (after rendering).
struct WaitEndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameRoutine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Kind::EndOfFrame, 0.0}; }
  void await_resume() const noexcept {}
};

// Resumes in the first later frame by which this many seconds of game time have passed.
struct WaitSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(FrameRoutine::Handle h) const noexcept {
    h.promise().wait = {RoutineWait::Kind::Seconds, seconds};
  }
  void await_resume() const noexcept {}
};

}  // namespace engine
