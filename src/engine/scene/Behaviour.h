#pragma once

#include <type_traits>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/FrameRoutine.h"
#include "engine/scene/SleepList.h"

namespace engine {

struct Collision;

// A component with game logic, called by the frame loop (see Engine::RunFrame for the
// order). Start runs before the first Update; Update runs once per frame while the
// behaviour is enabled and its object active in the hierarchy.
class Behaviour : public Component {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  // Enabled, started or about to be, object active in hierarchy and not being destroyed.
  bool IsActiveAndEnabled() const;

  Behaviour* AsBehaviour() final { return this; }
  const Behaviour* AsBehaviour() const final { return this; }

  virtual void Start() {}
  virtual void Update() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  virtual void OnAnimatorIK(int /*layer*/) {}
  // A behaviour with an IK pass of its own (HearsIk) was added to this object.
  virtual void OnIkListenerAdded() {}

  // Runs routine (already at its first wait) until it ends or this behaviour's
  // object is destroyed.
  void StartRoutine(FrameRoutine routine);

  // Its class has an Update of its own: only these are called by the update walk.
  bool HasUpdate() const { return hasUpdate_; }
  template <class T>
  static constexpr bool kHasOwnUpdate = !std::is_same_v<decltype(&T::Update), void (Behaviour::*)()>;
  // Asleep: Update is not called until WakeUp (see SleepList).
  bool IsSleeping() const { return updateSlot_.state == SleepSlot::State::sleeping; }

  // Its class has an OnCollisionEnter of its own (known when it is added to an object):
  // the physics world looks for contacts between two bodies nothing pushes (static or
  // kinematic) only when a behaviour of theirs hears them.
  bool HearsContacts() const { return hearsContacts_; }
  template <class T>
  static constexpr bool kHasOwnContactHandler =
      !std::is_same_v<decltype(&T::OnCollisionEnter), void (Behaviour::*)(const Collision&)>;
  // Its class has an OnAnimatorIK of its own: an animator's IK pass calls only these.
  bool HearsIk() const { return hearsIk_; }
  template <class T>
  static constexpr bool kHasOwnIkHandler = !std::is_same_v<decltype(&T::OnAnimatorIK), void (Behaviour::*)(int)>;

 protected:
  // For a behaviour whose Update would do nothing until one of its own methods starts
  // something again: Update is not called from now on until WakeUp, which that method
  // calls. Sleeping costs the frame nothing; waking puts it back at its place in the
  // update order. Either outside a scene's update list does nothing.
  void SleepUntilWoken();
  void WakeUp();

 private:
  friend class Scene;
  friend class SceneObject;
  bool hasUpdate_ = false;
  SleepSlot updateSlot_;  // its place in the scene's update walk
  bool hearsContacts_ = false;
  bool hearsIk_ = false;
  bool enabled_ = true;
  bool started_ = false;
  std::size_t behaviourSlot_ = 0;  // its place in the scene's list of behaviours
};

}  // namespace engine
