/*
 * Blends an object's drawn colour towards another and back along the timer _t, which runs from 0
 * to 1. Play stores the colours and rewinds the timer, Update draws the blend and advances it, and
 * Restore puts the object's own colour back at the end or on destruction.
 */
#include "rules/camera/FlashPulse.h"

#include <cmath>

#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace {

// Looks for a skinned renderer first, so its colour is the one taken when an object has both
// kinds; false means there is nothing to flash.
bool ColourOf(const engine::SceneObject& object, engine::Color& out) {
  if (const auto* skinned = object.GetComponent<engine::SkinnedMeshRenderer>()) {
    out = skinned->GetColor();
    return true;
  }
  if (const auto* mesh = object.GetComponent<engine::MeshRenderer>()) {
    out = mesh->GetColor();
    return true;
  }
  return false;
}

}  // namespace

void FlashPulse::Play(engine::SceneObject& object, engine::Color towards, float seconds) {
  if (!(seconds > 0.0f)) return;
  engine::Color own;
  if (!ColourOf(object, own)) return;
  FlashPulse* flash = object.GetComponent<FlashPulse>();
  if (flash == nullptr) flash = &object.AddComponent<FlashPulse>();
  // During a flash the drawn colour is already a blend, so the stored one is kept; taking it again
  // would leave the object tinted for good.
  if (!flash->Running()) flash->_own = own;
  flash->_towards = towards;
  flash->_rate = 1.0f / seconds;
  flash->_t = 0.0f;
}

void FlashPulse::Show(engine::Color color) {
  if (auto* skinned = Object().GetComponent<engine::SkinnedMeshRenderer>()) skinned->SetColor(color);
  if (auto* mesh = Object().GetComponent<engine::MeshRenderer>()) mesh->SetColor(color);
}

void FlashPulse::Restore() {
  if (!Running()) return;
  // Parks the timer past the end, so a later Restore, such as the one in OnDestroy, does not write
  // the colour again.
  _t = 2.0f;
  Show(_own);
}

void FlashPulse::Update() {
  if (!Running()) return;
  // Up at once, back over the rest: a bright blink that fades.
  const float k = _t < 0.15f ? _t / 0.15f : 1.0f - (_t - 0.15f) / 0.85f;
  // Smoothstep eases both ends of the ramp: k = 0.25 gives about 0.16, 0.5 gives 0.5 and 1 gives
  // 1. The peak is at _t = 0.15, and k is back at 0.5 by _t = 0.575.
  const float w = k * k * (3.0f - 2.0f * k);
  Show({_own.r + (_towards.r - _own.r) * w, _own.g + (_towards.g - _own.g) * w, _own.b + (_towards.b - _own.b) * w,
        _own.a});
  _t += engine::Time::Delta() * _rate;
  if (!Running()) {
    _t = 0.0f;  // let Restore run
    Restore();
  }
}
