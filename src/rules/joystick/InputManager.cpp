#include "rules/joystick/InputManager.h"

#include "engine/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace {

// The object under a screen point: the main camera's ray through it, cast without a
// distance limit against every layer but the ignore-raycast one. Without a camera or a
// physics world nothing is under it.
engine::Transform* HitAt(engine::Vec2 position) {
  engine::Camera* camera = engine::Camera::Main();
  engine::PhysicsWorld* physics = engine::PhysicsWorld::Current();
  if (camera == nullptr || physics == nullptr) return nullptr;
  engine::RaycastHit hit;
  if (!physics->Raycast(camera->ScreenPointToRay(engine::Vec3(position, 0.0f)), hit)) return nullptr;
  return hit.GetTransform();
}

}  // namespace

void InputManager::ResetListeners() {
  _beginTouch.Clear();
  _endTouch.Clear();
  _touchMove.Clear();
}

void InputManager::Update() {
  const engine::PointerState& pointer = engine::Engine::Current().Pointer();
  const engine::Vec2 last(_touchPrevPosition);

  // On a touch device the mouse is never read, and touches never without one.
  if (pointer.touchSupported) {
    if (!pointer.touches.empty()) {
      const engine::TouchPoint& first = pointer.touches.front();
      _touchPrevPosition = engine::Vec3(first.position, 0.0f);
      if (_touch) {
        if (glm::length(first.deltaPosition) > 0.0f) RaiseMove(first.position, first.deltaPosition);
        return;
      }
      Raise(_beginTouch, first.position);
      _touch = true;
      return;
    }
  } else if (pointer.mouseHeld) {
    const engine::Vec2 mouse = pointer.mousePosition;
    _touchPrevPosition = engine::Vec3(mouse, 0.0f);
    if (_touch) {
      RaiseMove(mouse, mouse - last);
      return;
    }
    Raise(_beginTouch, mouse);
    _touch = true;
    return;
  }

  if (_touch) {
    Raise(_endTouch, last);
    _touch = false;
  }
}

void InputManager::Raise(const TouchEvent& event, engine::Vec2 position) {
  // The ray is only worth casting for someone to tell.
  if (event.Empty()) return;
  event.Invoke(position, HitAt(position));
}

void InputManager::RaiseMove(engine::Vec2 position, engine::Vec2 delta) {
  if (_touchMove.Empty()) return;
  _touchMove.Invoke(position, delta, HitAt(position));
}
