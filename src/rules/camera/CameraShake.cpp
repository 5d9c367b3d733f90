/*
 * Turns kicks into a fading wobble of the main camera's render offset. Kick raises the trauma of
 * every instance that joined the live set in Awake; Update derives an offset from it, passes that
 * to Apply and then lets the trauma decay. Apply remembers which camera it moved, so the offset
 * can be cleared when the main camera changes, the shake ends or the component is destroyed.
 */
#include "rules/camera/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/render/Camera.h"
#include "engine/scene/LiveSet.h"

void CameraShake::DescribeFields(engine::ComponentFields<CameraShake>& fields) {
  fields.Field("maxOffset", &CameraShake::maxOffset);
  fields.Field("fadeSeconds", &CameraShake::fadeSeconds);
}

void CameraShake::Kick(float strength) {
  // Written as a negated test so that NaN is refused along with zero and negative strengths.
  if (!(strength > 0.0f)) return;
  for (CameraShake* shake : engine::LiveSet<CameraShake>::All())
    shake->_trauma = std::min(1.0f, shake->_trauma + strength);
}

void CameraShake::Awake() { engine::LiveSet<CameraShake>::Join(this); }

void CameraShake::OnDestroy() {
  Apply(engine::Vec3(0.0f));
  engine::LiveSet<CameraShake>::Leave(this);
}

void CameraShake::Apply(engine::Vec3 offset) {
  engine::Camera* main = engine::Camera::Main();
  // A camera switch leaves the old camera's picture where it belongs.
  if (engine::Camera* old = _shaken.Get(); old != nullptr && old != main) old->SetRenderOffset(engine::Vec3(0.0f));
  _shaken = main;
  if (main != nullptr) main->SetRenderOffset(offset);
}

void CameraShake::Update() {
  if (_trauma <= 0.0f) {
    if (_shaken.Get() != nullptr) Apply(engine::Vec3(0.0f));
    _shaken = nullptr;
    return;
  }
  // Squared trauma: small kicks stay gentle, big ones snap.
  const float amount = maxOffset * _trauma * _trauma;
  const float t = _clock;
  // The weights 0.7 and 0.3 add up to 1, so neither axis exceeds amount: trauma 0.5 with maxOffset
  // 0.3 gives at most 0.075.
  const engine::Vec3 offset(amount * (0.7f * std::sin(t * 47.0f) + 0.3f * std::sin(t * 83.0f + 1.3f)),
                            amount * (0.7f * std::sin(t * 59.0f + 0.7f) + 0.3f * std::sin(t * 97.0f + 2.1f)), 0.0f);
  Apply(offset);
  const float dt = engine::Time::Delta();
  _clock += dt;
  // The fade is linear: with fadeSeconds 0.45, a frame of 0.045 s takes off 0.1. A fade time of
  // zero or less ends the shake after one shaken frame.
  _trauma = fadeSeconds > 0.0f ? std::max(0.0f, _trauma - dt / fadeSeconds) : 0.0f;
}
