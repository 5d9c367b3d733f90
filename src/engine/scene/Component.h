#pragma once

#include "engine/core/Tracked.h"

namespace engine {

class Behaviour;
class SceneObject;
class Transform;

// Something attached to a scene object. Engine parts (cameras, colliders, renderers)
// are components; game logic derives from Behaviour.
class Component : public Tracked {
 public:
  ~Component() override = default;

  SceneObject& Object() const { return *object_; }
  Transform& GetTransform() const;

  // Called once, when the component's object is first active in the hierarchy after
  // the component is attached (for a template copy: after the whole copy is built).
  virtual void Awake() {}
  // Called once, at the deferred destruction point, before the component is deleted.
  virtual void OnDestroy() {}

  bool IsDying() const override;

  // Its destructor touches nothing but the component's own memory (what it shares with
  // the rest of the game it let go in OnDestroy), so its object may be deleted frames
  // after it was destroyed (Scene::FlushDestroyed). False unless a kind says otherwise.
  virtual bool DeletesQuietly() const { return false; }

  // This component as a behaviour, or nullptr: the scene asks it of every component it
  // attaches and deletes (thousands at a level change), cheaper than a dynamic_cast.
  virtual Behaviour* AsBehaviour() { return nullptr; }
  virtual const Behaviour* AsBehaviour() const { return nullptr; }

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* object_ = nullptr;
  bool awakened_ = false;
};

}  // namespace engine
