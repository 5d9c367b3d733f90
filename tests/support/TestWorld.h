#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/core/CapturingLogSink.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedPointer.h"

namespace testing_support {

// One test's world: a fresh headless engine, every static record of the game reset,
// and the log captured. Build the scene in code, step frames, script the pointer.
class TestWorld {
 public:
  explicit TestWorld(std::uint64_t seed = 1);
  ~TestWorld();

  engine::Engine& GetEngine() { return *engine_; }
  engine::Scene& GetScene() { return engine_->GetScene(); }
  engine::ScriptedPointer& Pointer() { return pointer_; }
  engine::CapturingLogSink& Log() { return log_; }

  static constexpr double kFrame = 1.0 / 60.0;
  void Step(int frames = 1, double dt = kFrame);
  void StepEach(std::initializer_list<double> frameTimes);
  // Steps until `seconds` of game time have passed (at dt per frame); returns frames run.
  int StepSeconds(double seconds, double dt = kFrame);

  engine::SceneObject& Create(const std::string& name, engine::SceneObject* parent = nullptr);
  template <class T, class... Args>
  T& CreateWith(const std::string& name, Args&&... args) {
    return Create(name).AddComponent<T>(std::forward<Args>(args)...);
  }
  engine::SceneObject* Find(const std::string& name) { return GetScene().Find(name); }

 private:
  engine::CapturingLogSink log_;
  engine::ScriptedPointer pointer_;
  std::unique_ptr<engine::Engine> engine_;
};

}  // namespace testing_support
