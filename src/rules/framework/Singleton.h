#pragma once

#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "rules/framework/SingletonRecords.h"

namespace Tools {

// A scene behaviour of which the game wants exactly one: Instance finds it in the
// scene or creates it, and remembers it. T derives from Singleton<T> and names itself
// for the log with `static constexpr std::string_view kQualifiedName`.
//
// Once any T has been destroyed, Instance refuses for the rest of the process: the
// game only destroys singletons when it shuts down.
template <class T>
class Singleton : public engine::Behaviour {
 public:
  static T* Instance();

  // Test harness only: back to a fresh process's state.
  static void ResetRecordForTests() {
    _instance = nullptr;
    _applicationIsQuitting = false;
  }

 protected:
  Singleton() { EnsureRegistered(); }
  ~Singleton() override { _applicationIsQuitting = true; }

  // The quit hook: the app is quitting, forget the instance.
  virtual void OnQuit() { _instance = nullptr; }
  void OnApplicationQuit() override { OnQuit(); }

 private:
  static void EnsureRegistered() {
    static const bool registered = (SingletonRecords::Register(&ResetRecordForTests), true);
    (void)registered;
  }

  static engine::Ref<T> _instance;
  static bool _applicationIsQuitting;
};

template <class T>
engine::Ref<T> Singleton<T>::_instance;
template <class T>
bool Singleton<T>::_applicationIsQuitting = false;

template <class T>
T* Singleton<T>::Instance() {
  using engine::Log;
  const std::string_view name = T::kQualifiedName;
  if (_applicationIsQuitting) {
    Log::Warning("[Singleton] Instance '" + std::string(name) +
                 "' already destroyed on application quit. Won't create again - returning null.");
    return nullptr;
  }
  if (T* remembered = _instance.Get()) return remembered;

  engine::Engine* engine = engine::Engine::CurrentOrNull();
  if (engine == nullptr) {
    Log::Error("[Singleton] No scene is running; '" + std::string(name) + "' is not available.");
    return nullptr;
  }
  EnsureRegistered();
  engine::Scene& scene = engine->GetScene();
  _instance = scene.FindObjectOfType<T>();
  if (scene.FindObjectsOfType<T>().size() >= 2) {
    Log::Error(
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening the "
        "scene might fix it.");
    return _instance.Get();
  }
  if (T* found = _instance.Get()) {
    Log::Info("[Singleton] Using instance already created: " + found->Object().Name());
    return found;
  }

  engine::SceneObject& object = scene.CreateObject("");
  _instance = &object.AddComponent<T>();
  object.SetName("(singleton) " + std::string(name));
  object.MarkPersistent();
  Log::Info("[Singleton] An instance of " + std::string(name) + " is needed in the scene, so '" + object.ToString() +
            "' was created with DontDestroyOnLoad.");
  return _instance.Get();
}

}  // namespace Tools
