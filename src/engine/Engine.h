#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/FramePhase.h"
#include "engine/FrameSystem.h"
#include "engine/core/Random.h"
#include "engine/input/PointerClaims.h"
#include "engine/input/PointerState.h"
#include "engine/render/Sky.h"
#include "engine/scene/Scene.h"
#include "engine/time/FrameClock.h"

namespace engine {

// The running game: clock, random source, pointer state, scene and the frame loop.
// The backend owns the engine and calls RunFrame once per frame; game code reaches
// the running engine through Current() (or the Time facade).
class Engine {
 public:
  explicit Engine(std::uint64_t seed = 1);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull() { return current_; }

  Scene& GetScene() { return scene_; }
  FrameClock& Clock() { return clock_; }
  Random& Rng() { return random_; }
  // The visual effects' own stream, seeded from the same seed: a seeded run replays its
  // effects exactly, and no effect changes what the game itself draws.
  Random& EffectsRng() { return effectsRandom_; }
  const PointerState& Pointer() const { return pointer_; }
  ScreenSize& Screen() { return screen_; }
  // What of the screen a phone's notch or home bar may hide (none unless a shell says).
  SafeAreaInsets& SafeArea() { return safeArea_; }
  // The sky the scene asked for last (a Sky component), which the renderer draws over
  // its own; none until one asks.
  const std::optional<SkyLook>& Sky() const { return sky_; }
  void SetSky(std::optional<SkyLook> sky) { sky_ = sky; }

  void SetPointerSource(PointerSource* source) { pointerSource_ = source; }
  void SetPhysics(FrameSystem* physics) { physics_ = physics; }
  // The engine steps its own animation system unless another is set.
  void SetAnimation(FrameSystem* animation) { animation_ = animation; }
  void SetRenderer(FrameSystem* renderer) { renderer_ = renderer; }
  // The systems set above, or nullptr; components reach their system through these.
  FrameSystem* Physics() const { return physics_; }
  FrameSystem* Animation() const { return animation_; }
  FrameSystem* Renderer() const { return renderer_; }

  // One frame of dt seconds (see Engine.cpp for the order of its phases).
  void RunFrame(double dt);
  // Told of each phase's begin and end (not owned; nullptr: nobody).
  void SetPhaseObserver(FramePhaseObserver* observer) { phaseObserver_ = observer; }

  void Pause(bool paused) { scene_.SendApplicationPause(paused); }
  // Tells every behaviour the app quits, then destroys the scene.
  void Quit();

 private:
  static Engine* current_;
  Engine* previous_;

  FrameClock clock_;
  Random random_;
  Random effectsRandom_;
  PointerState pointer_;
  PointerClaims pointerClaims_;  // the overlay buttons' presses
  ScreenSize screen_;
  SafeAreaInsets safeArea_;
  std::optional<SkyLook> sky_;
  Scene scene_;
  PointerSource* pointerSource_ = nullptr;
  FrameSystem* physics_ = nullptr;
  std::unique_ptr<FrameSystem> ownAnimation_;
  FrameSystem* animation_ = nullptr;
  FrameSystem* renderer_ = nullptr;
  FramePhaseObserver* phaseObserver_ = nullptr;

  template <class Run>
  void Phase(FramePhase phase, Run&& run) {
    if (phaseObserver_ != nullptr) phaseObserver_->PhaseBegan(phase);
    run();
    if (phaseObserver_ != nullptr) phaseObserver_->PhaseEnded(phase);
  }
};

// The game's random source.
inline Random& GameRandom() { return Engine::Current().Rng(); }
// The random source of particles and other looks (see Engine::EffectsRng).
inline Random& EffectsRandom() { return Engine::Current().EffectsRng(); }

}  // namespace engine
