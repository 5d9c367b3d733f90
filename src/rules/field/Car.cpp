/*
 * Keeps a car behind the machine at a distance that changes in eased steps. SetWorksite and then
 * StartChase set it going; Update places it and eases the distance for a second, a delay follows,
 * and Retarget picks the next distance, which starts the cycle again. A hole ahead sets the mode
 * to idle, which ends the cycle until StartChase is called.
 */
#include "rules/field/Car.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/scene/SceneObject.h"
#include "rules/field/Worksite.h"
#include "rules/framework/Easing.h"
#include "rules/framework/Pauser.h"
#include "rules/machine/Blob.h"

using engine::Vec3;

namespace {
void Show(engine::Ref<engine::SceneObject>& object, bool visible) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(visible);
}
}  // namespace

void Car::Awake() { Show(_headlights, false); }

void Car::SetWorksite(Worksite& worksite) {
  _worksite = &worksite;
  _blockSize = worksite.BlockSize();
}

void Car::StartChase() {
  const float sz = _blockSize.Size().z;
  _mode = Mode::chase;
  _active = true;
  distance = 3.0f * sz;
  _t = 0.0f;
  _newDistance = distance;
  // The first easing closes in from ten blocks to three.
  _prevDistance = 10.0f * sz;
}

void Car::Update() {
  if (!_active || _mode != Mode::chase) return;
  const Worksite* field = _worksite.Get();
  if (field == nullptr) return;
  const float sz = _blockSize.Size().z;
  const Vec3 m = field->CurrentPosition();
  const Vec3 forward(0, 0, 1);
  // With the machine at z 10, distance 3 and blocks 2 long, 3.5 floors to row 3, so the cell
  // tested is in row 4.
  const float row = std::floor((m.z - distance * forward.z) / sz);

  engine::SceneObject* cell = field->GetObjectByGridPos({0.0f, row + 1.0f});
  const Blob* blob = cell != nullptr ? cell->GetComponent<Blob>() : nullptr;
  if (cell == nullptr || (blob != nullptr && blob->level < field->HoleCompleteLevel())) {
    // Set before the car is moved, so it stays where the last frame put it.
    _mode = Mode::idle;
    return;
  }

  GetTransform().SetPosition(m - distance * forward);
  if (_t < 1.0f) {
    distance =
        _prevDistance + (_newDistance - _prevDistance) * Tools::Easing::EaseInOutQuad(std::clamp(_t, 0.0f, 1.0f));
    _t += engine::Time::Delta();
    // Reached once per easing, since _t stays at 1 or above until Retarget resets it; so one delay
    // is pending at a time.
    if (_t >= 1.0f)
      Tools::Pauser::Instance()->Delay(1000).ContinueWith(Tools::Pauser::Action::Bind(this, &Car::Retarget));
  }
}

void Car::Retarget(Tools::Pauser&) {
  // The car may have stopped during the delay.
  if (_mode != Mode::chase) return;
  engine::Random& random = engine::GameRandom();
  _prevDistance = distance;
  _t = 0.0f;
  _newDistance = _blockSize.Size().z * random.Range(0.0f, 3.0f);
  if (random.Range(0.0f, 1.0f) > 0.5f) StartRoutine(BlinkHeadLights());
}

// One or two flashes, at most 0.9 seconds in all, so it is over before the next Retarget can start
// another.
engine::FrameRoutine Car::BlinkHeadLights() {
  co_await engine::WaitSeconds{0.1};
  Show(_headlights, true);
  co_await engine::WaitSeconds{0.3};
  Show(_headlights, false);
  co_await engine::WaitSeconds{0.2};
  if (engine::GameRandom().Range(0.0f, 1.0f) > 0.5f) co_return;
  Show(_headlights, true);
  co_await engine::WaitSeconds{0.3};
  Show(_headlights, false);
}

void Car::DescribeFields(engine::ComponentFields<Car>& fields) {
  fields.Field("_headlights", &Car::_headlights).Required();
}
