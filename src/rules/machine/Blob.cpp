/*
 * Moves a filler piece from a point above its cell down to its level in the stack. SetWorksite
 * supplies the cell size, AnimDown fixes both ends of the fall and wakes the component, and Update
 * moves it along until it lands, then sleeps again.
 */
#include "rules/machine/Blob.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/animation/Animator.h"
#include "engine/content/ComponentFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"
#include "rules/feel/GameFeel.h"
#include "rules/field/SpawnTemplates.h"
#include "rules/field/Worksite.h"
#include "rules/framework/Easing.h"

using engine::Vec3;

void Blob::Awake() {
  level = 0;
  _t = 2.0f;
  _sy = _blockSize.Size().y / 6.0f;
}

void Blob::SetWorksite(Worksite& worksite) {
  _worksite = &worksite;
  _blockSize = worksite.BlockSize();
  // Worked out again because Awake had only the blob's own _blockSize to go by. Six levels fill
  // the height of a cell.
  _sy = _blockSize.Size().y / 6.0f;
}

void Blob::AnimDown() {
  const Vec3 p = GetTransform().Position();
  const Vec3 size = _blockSize.Size();
  const Vec3 e = _blockSize.extents;
  engine::Random& random = engine::GameRandom();
  const float rx = random.Range(-0.5f * e.x, 0.5f * e.x);
  const float rz = random.Range(-0.5f * e.z, 0.5f * e.z);
  // The start is shifted sideways at random by up to half the extents; the target has no shift, so
  // the blob drifts back to the middle as it falls.
  _srcPos = p + Vec3(0, 1, 0) * blobSpawnHeight + Vec3(1, 0, 0) * rx + Vec3(0, 0, 1) * rz;
  // In a cell 6 high a level is 1 high, so level 0 rests 5.1 below the cell position and level 5
  // rests 0.1 below it.
  _targetPos =
      p - Vec3(0, 1, 0) * size.y + Vec3(0, 1, 0) * _sy * static_cast<float>(level + 1) - Vec3(0, 1, 0) * _sy * 0.1f;
  _t = 0.0f;
  // Update puts itself to sleep between falls, so without this the new fall would not run.
  WakeUp();
  const Worksite* worksite = _worksite.Get();
  if (engine::SceneObject* dust = worksite != nullptr ? worksite->Spawns().shortDustFx.Instantiate() : nullptr)
    dust->GetTransform().SetPosition(_srcPos);
}

void Blob::Spread() {
  if (auto* animator = Object().GetComponent<engine::Animator>()) animator->SetTrigger("Blob");
}

void Blob::Update() {
  // Landed (or not dropped yet): nothing to do until AnimDown starts a fall.
  if (_t > 1.0f) {
    SleepUntilWoken();
    return;
  }
  GetTransform().SetPosition(_srcPos +
                             (_targetPos - _srcPos) * std::clamp(Tools::Easing::EaseOutQuart(_t), 0.0f, 1.0f));
  // Five units a second, so a fall takes about 0.2 s.
  _t += engine::Time::Delta() * 5.0f;
  if (_t >= 1.0f) {
    Spread();
    engine::Services::Vibration().Vibrate(kLandingVibrationMs);
    GameFeel::BlobLanded(Object(), level, _worksite.Get() != nullptr && level >= _worksite->HoleCompleteLevel());
  }
}

void Blob::DescribeFields(engine::ComponentFields<Blob>& fields) {
  fields.Field("blobSpawnHeight", &Blob::blobSpawnHeight);
}
