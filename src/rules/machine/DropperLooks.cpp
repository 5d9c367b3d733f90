#include "rules/machine/DropperLooks.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/scene/SceneObject.h"
#include "rules/field/Worksite.h"
#include "rules/machine/Caret.h"
#include "rules/machine/Machine.h"

void DropperLooks::Awake() {
  if (engine::Transform* dropper = _dropper.Get()) _dropperBase = dropper->LocalPosition();
  if (engine::SceneObject* marker = _marker.Get()) marker->SetActive(false);
}

void DropperLooks::Start() { StartRoutine(Follow()); }

engine::FrameRoutine DropperLooks::Follow() {
  while (true) {
    co_await engine::WaitSeconds{0.0};
    Place(engine::Time::Delta());
  }
}

void DropperLooks::Place(float dt) {
  const Machine* machine = _machine.Get();
  const Worksite* worksite = machine != nullptr ? machine->_worksite.Get() : nullptr;
  if (worksite == nullptr) return;
  const engine::Vec2 cell = machine->Position();

  // The column's centre along the arm: the caret's own axis, the machine's +x. Once
  // the run is over the dropper is parked at the boom's end, out of the way of the
  // character falling off in front.
  const bool over = machine->State() != Machine::MachineState::go && machine->Distance().z > 0.0f;
  const float column = over ? _parkColumn : cell.x;
  const float target = column * worksite->BlockSize().Size().x;
  _drawnOffset += (target - _drawnOffset) * std::clamp(dt * (over ? _parkRate : _glideRate), 0.0f, 1.0f);
  if (engine::Transform* dropper = _dropper.Get()) {
    // The machine's frame without its lean (the lean is its whole local rotation): the
    // boom tips with the steering, the dropper hangs plumb from it at its height over
    // the road, so at the road's edge it neither sinks into the road nor swings a
    // column aside. The arm sits on the machine; scales are one.
    const engine::Transform& body = machine->GetTransform();
    const engine::Transform& arm = GetTransform();
    const engine::Quat upright =
        (body.Parent() != nullptr ? body.Parent()->Rotation() : engine::QuatIdentity()) * machine->_baseRotation;
    const engine::Quat along = upright * arm.LocalRotation();
    dropper->SetPosition(body.Position() + upright * arm.LocalPosition() +
                         along * (_dropperBase + engine::Vec3(0, 0, 1) * _drawnOffset));
    dropper->SetRotation(along);
  }

  engine::SceneObject* marker = _marker.Get();
  if (marker == nullptr) return;
  const Caret* caret = machine->_caret.Get();
  const bool filling =
      machine->State() == Machine::MachineState::go && caret != nullptr && caret->Active && worksite->IsInWorkArea();
  marker->SetActive(filling);
  if (!filling) return;
  // Flat on the road, whatever the machine's lean.
  engine::Transform& at = marker->GetTransform();
  at.SetPosition(worksite->BlockWorldPosition(cell) + engine::Vec3(0, _markerLift, 0));
  at.SetRotation(engine::QuatIdentity());
}

void DropperLooks::DescribeFields(engine::ComponentFields<DropperLooks>& fields) {
  fields.Field("_machine", &DropperLooks::_machine).Required();
  fields.Field("_dropper", &DropperLooks::_dropper).Required();
  fields.Field("_marker", &DropperLooks::_marker).Required();
  fields.Field("_glideRate", &DropperLooks::_glideRate);
  fields.Field("_markerLift", &DropperLooks::_markerLift);
  fields.Field("_parkColumn", &DropperLooks::_parkColumn);
}
