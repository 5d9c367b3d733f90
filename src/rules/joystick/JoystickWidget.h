#pragma once

#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "rules/framework/Singleton.h"

namespace engine {
template <class T>
class ComponentFields;
class Canvas;
class Image;
class SceneObject;
class Transform;
}  // namespace engine

// The floating steering joystick on the overlay canvas. Hidden until a finger comes
// down, it then shows its base centred under the finger and a knob that follows the
// finger inside the base; a sideways drag past the rim pulls the base along. Delta,
// the knob's offset from the base centre over the base radius, is the steering input.
//
// Its canvas is a screen-space one whose world coordinates are pixels, so the base
// (this object) and the knob are placed straight at the touch positions.
class JoystickWidget final : public Tools::Singleton<JoystickWidget> {
 public:
  static constexpr std::string_view kQualifiedName = "JoystickWidget";

  // Knob and base radii in pixels; Init measures them from the graphics.
  float handlerRadius = 0.7f;
  float radius = 0.0f;

  // Measures the widget, listens to the touch events and arms it. Runs at every level
  // start, and listens only once however often it runs.
  void Init();
  // Hides the widget and centres the knob target (Delta becomes zero).
  void Reset();
  void TouchBegin(engine::Vec2 position, engine::Transform* hit);
  void TouchMove(engine::Vec2 position, engine::Vec2 delta, engine::Transform* hit);
  // The finger lifted: as Reset.
  void TouchEnd(engine::Vec2 position, engine::Transform* hit);

  engine::Vec2 Delta() const;
  void Enable() { _enabled = true; }
  void Disable() { _enabled = false; }

  // Scene data: the base image (its rectangle gives the radius) and the knob.
  void SetBody(engine::Image* body);
  void SetHandler(engine::SceneObject* handler);

  void Update() override;

  static void DescribeFields(engine::ComponentFields<JoystickWidget>& fields);

 private:
  // The overlay canvas the widget is laid out on (the screens' canvas): the nearest one
  // above it.
  engine::Canvas* CanvasInUse() const;
  void PlaceBase(engine::Vec2 position);
  void PlaceKnob(engine::Vec2 position);
  engine::Vec2 KnobPosition() const;
  engine::Vec2 ScreenSize() const;

  engine::Ref<engine::Image> _body;
  engine::Ref<engine::SceneObject> _handler;
  engine::Vec2 _touchDownPos{0.0f};
  engine::Vec2 _handlerNext{0.0f};
  engine::Vec2 _handlerPrev{0.0f};
  float _t = 0.0f;
  engine::Vec2 _newBasePos{0.0f};
  engine::Vec2 _prevBasePos{0.0f};
  bool _enabled = false;
};
