#pragma once

#include <cstdint>
#include <functional>

#include "engine/app/App.h"

namespace engine {

// The headless shell's loop: no window and no system clock. It steps an app at one
// fixed frame time, frame after frame, for tests, the bot, replays and benchmarks.
class HeadlessLoop {
 public:
  struct Hooks {
    // Before frame n (frames count from 1): set the pointer for it, record it.
    std::function<void(std::uint64_t frame)> beforeFrame;
    // After frame n; false ends the run.
    std::function<bool(std::uint64_t frame)> afterFrame;
  };

  // Runs at most `frames` frames of dt seconds; returns how many ran.
  static std::uint64_t Run(App& app, std::uint64_t frames, double dt, const Hooks& hooks = {});
};

}  // namespace engine
