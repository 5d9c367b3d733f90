#include "rules/joystick/JoystickWidget.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "rules/framework/Easing.h"
#include "rules/joystick/InputManager.h"

using engine::Vec2;
using engine::Vec3;

namespace {
// Unit vector of v, or zero for a zero vector.
Vec2 Direction(Vec2 v) {
  const float length = glm::length(v);
  return length > 0.0f ? v / length : Vec2(0.0f);
}
}  // namespace

void JoystickWidget::DescribeFields(engine::ComponentFields<JoystickWidget>& fields) {
  fields.Field("_body", &JoystickWidget::_body).Required();
  fields.Field("_handler", &JoystickWidget::_handler).Required();
  fields.Field("handlerRadius", &JoystickWidget::handlerRadius);
  fields.Field("radius", &JoystickWidget::radius);
}

void JoystickWidget::SetBody(engine::Image* body) { _body = body; }

void JoystickWidget::SetHandler(engine::SceneObject* handler) { _handler = handler; }

engine::Canvas* JoystickWidget::CanvasInUse() const { return engine::Canvas::Of(GetTransform()); }

Vec2 JoystickWidget::ScreenSize() const {
  const engine::ScreenSize& screen = engine::Engine::Current().Screen();
  return Vec2(static_cast<float>(screen.width), static_cast<float>(screen.height));
}

void JoystickWidget::PlaceBase(Vec2 position) { GetTransform().SetPosition(Vec3(position, 0.0f)); }

void JoystickWidget::PlaceKnob(Vec2 position) {
  if (engine::SceneObject* knob = _handler.Get()) knob->GetTransform().SetPosition(Vec3(position, 0.0f));
}

Vec2 JoystickWidget::KnobPosition() const {
  const engine::SceneObject* knob = _handler.Get();
  return knob != nullptr ? Vec2(knob->GetTransform().Position()) : _handlerNext;
}

void JoystickWidget::Init() {
  const engine::Canvas* canvas = CanvasInUse();
  const float scale = canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
  if (const engine::Image* body = _body.Get()) radius = scale * (body->PixelAdjustedRect().width * 0.5f);
  if (const engine::SceneObject* knob = _handler.Get())
    if (const auto* rect = knob->GetComponent<engine::RectTransform>())
      handlerRadius = scale * (rect->GetRect().width * 0.5f);

  // Init runs at every level start. Each handler is taken out before it is added, so
  // the widget hears every event exactly once however many levels were played, and a
  // scene control that emptied the lists (ResetListeners) is undone by the next level.
  if (InputManager* input = InputManager::Instance()) {
    const auto begin = InputManager::TouchListener::Bind(this, &JoystickWidget::TouchBegin);
    const auto move = InputManager::MoveListener::Bind(this, &JoystickWidget::TouchMove);
    const auto end = InputManager::TouchListener::Bind(this, &JoystickWidget::TouchEnd);
    input->BeginTouch().Remove(begin);
    input->TouchMove().Remove(move);
    input->EndTouch().Remove(end);
    input->BeginTouch().Add(begin);
    input->TouchMove().Add(move);
    input->EndTouch().Add(end);
  }
  _enabled = true;
  _t = 2.0f;
}

void JoystickWidget::Reset() {
  Object().SetActive(false);
  _handlerNext = _touchDownPos;
}

void JoystickWidget::TouchEnd(Vec2, engine::Transform*) { Reset(); }

void JoystickWidget::TouchBegin(Vec2 position, engine::Transform*) {
  if (!_enabled) return;
  _touchDownPos = position;
  PlaceBase(position);
  PlaceKnob(position);
  _newBasePos = _prevBasePos = _handlerNext = _handlerPrev = position;
  Object().SetActive(true);
}

void JoystickWidget::TouchMove(Vec2 position, Vec2, engine::Transform*) {
  if (!_enabled || !Object().ActiveInHierarchy()) return;
  const float r = radius;
  const float h = handlerRadius;
  const Vec2 v = position - _touchDownPos;

  // Only a sideways reach past the rim drags the base; it stops so the finger is on
  // its rim, and never leaves the screen.
  if (std::abs(v.x) >= r) {
    const Vec2 n = Direction(v);
    _touchDownPos = position - n * r;
    const Vec2 screen = ScreenSize();
    if (_touchDownPos.x > screen.x - r) _touchDownPos.x = screen.x - r;
    if (_touchDownPos.x < r) _touchDownPos.x = r;
    if (_touchDownPos.y > screen.y - r) _touchDownPos.y = screen.y - r;
    if (_touchDownPos.y < r) _touchDownPos.y = r;
    PlaceBase(_touchDownPos);
    _newBasePos = _touchDownPos;
    _prevBasePos = Vec2(GetTransform().Position());
    _handlerNext = _touchDownPos + n * (r - h);
  }

  if (glm::length(v) < r - h) {
    _handlerNext = position;
    _newBasePos = _prevBasePos = Vec2(GetTransform().Position());
  } else {
    // The knob stops at the rim, pointing at the finger.
    _handlerNext = _touchDownPos + Direction(v) * (r - h);
  }

  if (_t >= 1.0f) {
    _t = 0.0f;
    _handlerPrev = KnobPosition();
  }
}

Vec2 JoystickWidget::Delta() const {
  const Vec2 d = _handlerNext - _touchDownPos;
  const float length = glm::length(d);
  // Before Init has measured the base there is no radius to divide by: no steering.
  if (length < 0.00001f || !(radius > 0.0f)) return Vec2(0.0f);
  return d / length * (length / radius);
}

void JoystickWidget::Update() {
  if (_t >= 1.0f) return;
  // The knob is placed before the clock advances, so an animation's last placement
  // uses the fraction of the frame before; the next drag starts from there.
  const float c = std::clamp(_t, 0.0f, 1.0f);
  PlaceKnob(_handlerPrev + c * (_handlerNext - _handlerPrev));
  const float e = std::clamp(Tools::Easing::EaseOutQuint(_t), 0.0f, 1.0f);
  PlaceBase(_prevBasePos + e * (_newBasePos - _prevBasePos));
  _t += 20.0f * engine::Time::Delta();
}
