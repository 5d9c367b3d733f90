#pragma once

#include "engine/core/Color.h"
#include "engine/scene/Behaviour.h"

namespace engine {
class SceneObject;
}  // namespace engine

// A short flash of an object's drawn colour (its mesh renderer's or skinned mesh
// renderer's) towards another colour and back: the character lights up as he eats.
// The colour is exactly its own again when the flash ends; nothing else of the object
// changes. Added to the object on its first flash.
class FlashPulse final : public engine::Behaviour {
 public:
  // Starts a flash towards `towards` lasting `seconds` on object; one already running
  // starts over from the object's own colour.
  static void Play(engine::SceneObject& object, engine::Color towards, float seconds);

  bool Running() const { return _t < 1.0f; }
  void Update() override;
  void OnDestroy() override { Restore(); }

 private:
  void Restore();
  void Show(engine::Color color);

  engine::Color _own;
  engine::Color _towards;
  float _rate = 1.0f;
  float _t = 2.0f;  // animation timer; at 1 or above no flash runs
};
