#include "rules/machine/Machine.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/FrameClock.h"
#include "rules/camera/CameraMan.h"
#include "rules/field/RoadRow.h"
#include "rules/field/Worksite.h"
#include "rules/framework/Easing.h"
#include "rules/joystick/JoystickWidget.h"
#include "rules/machine/Caret.h"
#include "rules/machine/Hero.h"

using engine::Vec3;

void Machine::Awake() {
  _state = MachineState::stop;
  _t = 2.0f;
  _baseRotation = GetTransform().LocalRotation();
}

void Machine::SetWorksite(Worksite& worksite) {
  _worksite = &worksite;
  if (Caret* caret = _caret.Get()) caret->SetWorksite(worksite);
}

void Machine::Init() {
  _distance = Vec3(0.0f);
  GetTransform().SetPosition(_distance + _machineDelta);
  // The point the camera tracks, as the first frame of driving will report it: the
  // start prompt shows this level's start as the run will frame it, not the camera
  // left where the last run ended (at the old finish), and the tap does not jump it.
  ReportCameraPoint();
}

void Machine::ReportCameraPoint() const {
  const Worksite* worksite = _worksite.Get();
  if (CameraMan* camera = CameraMan::Instance(); camera != nullptr && worksite != nullptr)
    camera->SetPosition(_distance - Vec3(0, 0, 1) * worksite->CameraLead());
}

void Machine::StartMachine() {
  if (Worksite* worksite = _worksite.Get()) _blockSize = worksite->BlockSize().Size();
  _speed = kRunSpeed;
  _cy = 0;
  _cx = 0;
  if (Caret* caret = _caret.Get()) {
    _caretBasePos = caret->GetTransform().LocalPosition();
    caret->Init(*this);
  }
  _state = MachineState::go;
}

void Machine::Idle() {
  _state = MachineState::idle;
  GetTransform().SetLocalRotation(_baseRotation);
  if (Caret* caret = _caret.Get()) caret->Idle();
}

void Machine::Progress(float progress) {
  if (Hero* hero = _hero.Get()) hero->SetFat(progress);
}

void Machine::HeroJumpOff() {
  if (Hero* hero = _hero.Get()) hero->JumpOff();
  StartRoutine(ToiletAway());
}

void Machine::HeroFallOff() {
  StartRoutine(ToiletAway());
  if (Hero* hero = _hero.Get()) hero->FallOff();
}

engine::FrameRoutine Machine::ToiletAway() {
  engine::SceneObject* toilet = _toilet.Get();
  if (toilet == nullptr) co_return;
  engine::Ref<engine::SceneObject> seat(toilet);
  float t = 0.0f;
  const Vec3 from = toilet->GetTransform().Position();
  const Vec3 to = from + Vec3(0, 0, -1) * 1000.0f;
  while (t < 1.0f) {
    if (!seat) co_return;
    seat->GetTransform().SetPosition(from + (to - from) * std::clamp(Tools::Easing::EaseInCubic(t), 0.0f, 1.0f));
    t += engine::Time::Delta();
    co_await engine::WaitEndOfFrame{};
  }
  if (seat) seat->GetTransform().SetPosition(to);
}

void Machine::Update() {
  if (_state != MachineState::go) return;
  const float dt = engine::Time::Delta();
  engine::Transform& transform = GetTransform();

  _distance += Vec3(0, 0, 1) * _speed * dt;
  transform.SetPosition(_distance + _machineDelta);
  _cy = RowUnderCaret(_distance.z, _machineDelta.z, _blockSize.z);
  engine::Log::Info([this] { return std::to_string(_cy); });

  ReportCameraPoint();

  const engine::Vec2 d = JoystickWidget::Instance()->Delta();
  transform.SetLocalRotation(engine::AngleAxis(d.x * -15.0f, {0, 0, 1}));
  const float sx = SidewaysColumns(d.x);
  const float sy = std::clamp(d.y * 4.0f, -3.0f, 5.0f);

  Caret* caret = _caret.Get();
  if (caret != nullptr) _caretPrev = caret->GetTransform().LocalPosition();
  _caretNext = _caretBasePos + Vec3(0, 0, 1) * (sx * _blockSize.x);
  // The factor dt x 15 is not clamped: past 1/15 s a frame the offset overshoots its
  // target and swings back. At the longest frame the clocks hand over (0.1 s, a factor
  // of 1.5) each swing is half the one before; only frames of 2/15 s and more would let
  // it grow, and the frame clock never gives those.
  _machineDelta += (Vec3(0, 0, 1) * (sy * _blockSize.z) - _machineDelta) * (dt * 15.0f);

  if (_t >= 1.0f) _t = 0.0f;
  if (caret != nullptr)
    caret->GetTransform().SetLocalPosition(_caretPrev + (_caretNext - _caretPrev) * std::clamp(_t, 0.0f, 1.0f));
  _t += dt * 5.0f;
  if (_t >= 1.0f) _cx = ColumnForDeflection(d.x);
}

float Machine::SidewaysColumns(float dx) { return std::clamp(dx * 4.0f, -2.0f, 2.0f); }

int Machine::ColumnForDeflection(float dx) { return static_cast<int>(std::floor(SidewaysColumns(dx))); }

int Machine::RowUnderCaret(float distanceZ, float offsetZ, float blockLength) {
  return RoadRow::Saturate((distanceZ + offsetZ + blockLength) / blockLength);
}

void Machine::DescribeFields(engine::ComponentFields<Machine>& fields) {
  fields.Field("_caret", &Machine::_caret);
  fields.Field("_hero", &Machine::_hero);
  fields.Field("_toilet", &Machine::_toilet);
}
