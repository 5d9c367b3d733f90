#pragma once

#include <string_view>

#include "engine/core/ListenerList.h"
#include "engine/core/Math.h"
#include "rules/framework/Singleton.h"

namespace engine {
class Transform;
}

// The one reader of touches and the mouse. Each frame it turns the first finger (or
// the primary mouse button on a device without touch) into at most one of three
// events: a touch begins, moves or ends. Every event carries the screen position in
// pixels (origin bottom-left) and hit: the transform of the first object that the main
// camera's ray through that position meets, or nullptr.
//
// Listeners are (object, handler) callbacks; a delivery walks the list as it stood
// when it began, so a listener that removes itself never robs the ones after it.
class InputManager final : public Tools::Singleton<InputManager> {
 public:
  static constexpr std::string_view kQualifiedName = "InputManager";

  using TouchEvent = engine::ListenerList<engine::Vec2, engine::Transform*>;
  using MoveEvent = engine::ListenerList<engine::Vec2, engine::Vec2, engine::Transform*>;
  using TouchListener = TouchEvent::Listener;
  using MoveListener = MoveEvent::Listener;

  // (position, hit) on the first frame with a finger down (button held) after one without.
  TouchEvent& BeginTouch() { return _beginTouch; }
  // (the touch's last position, hit there) on the first frame with nothing down.
  TouchEvent& EndTouch() { return _endTouch; }
  // (position, movement since the last frame, hit) while the touch goes on: when the
  // finger moved, and with the mouse on every frame, even without movement.
  MoveEvent& TouchMove() { return _touchMove; }

  void ResetListeners();
  bool Touch() const { return _touch; }

  void Update() override;

 private:
  void Raise(const TouchEvent& event, engine::Vec2 position);
  void RaiseMove(engine::Vec2 position, engine::Vec2 delta);

  bool _touch = false;
  engine::Vec3 _touchPrevPosition{0.0f};
  TouchEvent _beginTouch;
  TouchEvent _endTouch;
  MoveEvent _touchMove;
};
