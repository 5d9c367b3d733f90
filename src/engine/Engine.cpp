#include "engine/Engine.h"

#include <cstdlib>

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Log.h"

namespace engine {

Engine* Engine::current_ = nullptr;

Engine::Engine(std::uint64_t seed)
    : previous_(current_),
      random_(seed),
      effectsRandom_(seed ^ 0x9e3779b97f4a7c15ULL),
      scene_(clock_),
      ownAnimation_(std::make_unique<AnimationSystem>()) {
  animation_ = ownAnimation_.get();
  current_ = this;
}

Engine::~Engine() {
  scene_.Clear();
  current_ = previous_;
}

Engine& Engine::Current() {
  if (current_ == nullptr) {
    Log::Error("engine: no engine is running");
    std::abort();
  }
  return *current_;
}

// The frame, one phase a line. Nothing else decides this order, and no game rule may
// depend on the order of objects within a phase.
//   in:  dt (already clamped by the backend's clock), the pointer source
//   out: the scene after one frame; destroyed objects are gone and their handles empty
void Engine::RunFrame(double dt) {
  Phase(FramePhase::clock, [&] { clock_.BeginFrame(dt); });
  Phase(FramePhase::input, [&] {
    if (pointerSource_ != nullptr) pointerSource_->Poll(pointer_);
    pointerClaims_.Filter(pointer_);  // presses on overlay buttons click them and leave the state
  });
  Phase(FramePhase::starts, [&] { scene_.RunStarts(); });
  Phase(FramePhase::updates, [&] { scene_.RunUpdates(); });
  Phase(FramePhase::timeWaits, [&] { scene_.ResumeTimeWaits(); });
  Phase(FramePhase::physics, [&] {
    if (physics_ != nullptr) physics_->Step(clock_.Delta());  // contact callbacks inside
  });
  Phase(FramePhase::animation, [&] {
    if (animation_ != nullptr) animation_->Step(clock_.Delta());  // evaluation and IK pass
  });
  Phase(FramePhase::render, [&] {
    if (renderer_ != nullptr) renderer_->Step(clock_.Delta());
  });
  Phase(FramePhase::endOfFrame, [&] { scene_.ResumeEndOfFrame(); });
  Phase(FramePhase::destruction, [&] { scene_.FlushDestroyed(); });
}

void Engine::Quit() {
  scene_.SendApplicationQuit();
  scene_.Clear();
}

}  // namespace engine
