#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Log.h"

namespace testing_support {

// One test's world: a fresh headless engine, every static record of the game reset,
// and the log captured. Build the scene in code, step frames, script the pointer.
class TestWorld {
 public:
  explicit TestWorld(std::uint64_t seed = 1);
  ~TestWorld();

  engine::Engine& GetEngine() { return backend_->GetEngine(); }
  engine::Scene& GetScene() { return backend_->GetEngine().GetScene(); }
  engine::HeadlessPointer& Pointer() { return backend_->Pointer(); }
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
  std::unique_ptr<engine::HeadlessBackend> backend_;
};

}  // namespace testing_support
