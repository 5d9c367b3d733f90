#include "rules/camera/SquashPulse.h"

#include <cmath>
#include <numbers>

#include "engine/Time.h"
#include "engine/scene/SceneObject.h"

void SquashPulse::Play(engine::SceneObject& object, Kind kind, float amount, float seconds) {
  if (!(seconds > 0.0f) || !std::isfinite(amount)) return;
  SquashPulse* pulse = object.GetComponent<SquashPulse>();
  if (pulse == nullptr) pulse = &object.AddComponent<SquashPulse>();
  if (!pulse->Running()) pulse->_baseScale = object.GetTransform().LocalScale();
  pulse->_kind = kind;
  pulse->_amount = amount;
  pulse->_rate = 1.0f / seconds;
  pulse->_t = 0.0f;
  pulse->WakeUp();
}

void SquashPulse::Restore() {
  if (!Running()) return;
  _t = 2.0f;
  GetTransform().SetLocalScale(_baseScale);
}

void SquashPulse::Update() {
  if (!Running()) {
    SleepUntilWoken();  // until the next Play
    return;
  }
  constexpr float kPi = std::numbers::pi_v<float>;
  engine::Vec3 factor;
  if (_kind == Kind::squash) {
    // A damped wobble, one and a half swings: flatter, taller, settling.
    const float w = _amount * std::sin(3.0f * kPi * _t) * (1.0f - _t) * (1.0f - _t);
    factor = engine::Vec3(1.0f + 0.5f * w, 1.0f - w, 1.0f + 0.5f * w);  // about the same volume
  } else {
    // One swell, quick out and easing back.
    factor = engine::Vec3(1.0f + _amount * std::sin(kPi * _t) * (1.0f - _t));
  }
  GetTransform().SetLocalScale(_baseScale * factor);
  _t += engine::Time::Delta() * _rate;
  if (!Running()) {
    _t = 0.0f;  // let Restore run
    Restore();
  }
}
