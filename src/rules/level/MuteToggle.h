#pragma once

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
class SceneObject;
}  // namespace engine

// The small sound on/off control of the overlay. It sits on an engine::Button, so a
// tap on it is the button's alone: it never starts a run, leaves an end screen or
// moves the joystick. A tap flips the mute and saves it (SoundSettings); the icon
// shows _soundOn or _soundOff to match whatever the sound output says.
class MuteToggle final : public engine::Behaviour {
 public:
  void Toggle();

  void Awake() override;
  void Update() override { ShowState(); }

  static void DescribeFields(engine::ComponentFields<MuteToggle>& fields);

 private:
  void ShowState();

  engine::Ref<engine::SceneObject> _soundOn;
  engine::Ref<engine::SceneObject> _soundOff;
};
