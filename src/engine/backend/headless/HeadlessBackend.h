#pragma once

#include <cstdint>

#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessPointer.h"

namespace engine {

// The backend for tests, the bot and benchmarks: no window, no system clock. It steps
// whatever frame time it is told, and its pointer is scripted.
class HeadlessBackend {
 public:
  explicit HeadlessBackend(std::uint64_t seed = 1) : engine_(seed) { engine_.SetPointerSource(&pointer_); }

  Engine& GetEngine() { return engine_; }
  HeadlessPointer& Pointer() { return pointer_; }

  void Step(double dt) { engine_.RunFrame(dt); }
  void Run(int frames, double dt) {
    for (int i = 0; i < frames; ++i) engine_.RunFrame(dt);
  }

 private:
  HeadlessPointer pointer_;
  Engine engine_;
};

}  // namespace engine
