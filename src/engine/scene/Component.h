#pragma once

#include "engine/core/Tracked.h"

namespace engine {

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

 private:
  friend class SceneObject;
  friend class Scene;
  SceneObject* object_ = nullptr;
  bool awakened_ = false;
};

}  // namespace engine
