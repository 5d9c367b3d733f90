#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine

class Caret;
class Hero;
class Worksite;

// The road machine. During a run it drives along +z by itself; the joystick's
// sideways deflection picks the column under the caret (and banks the machine), the
// up/down deflection runs it a few rows ahead of or behind its schedule. Every frame it
// works out the grid cell under the caret, which the caret fills.
class Machine final : public engine::Behaviour {
 public:
  enum class MachineState { idle = 0, go = 1, stop = 2 };

  engine::Ref<Worksite> _worksite;  // the field it works on, handed over before Init
  engine::Ref<Caret> _caret;
  engine::Ref<Hero> _hero;
  engine::Ref<engine::SceneObject> _toilet;  // the seat; sent away at the finish
  float _speed = 0.0f;
  float _t = 2.0f;  // caret glide timer
  engine::Vec3 _caretPrev{0.0f};
  engine::Vec3 _caretNext{0.0f};
  engine::Vec3 _caretBasePos{0.0f};
  engine::Vec3 _distance{0.0f};
  int _cy = 0;
  int _cx = 0;
  engine::Vec3 _blockSize{0.0f};
  engine::Vec3 _machineDelta{0.0f};
  MachineState _state = MachineState::stop;
  engine::Quat _baseRotation = engine::QuatIdentity();

  // The field hands itself over before Init; the machine passes it on to its caret.
  void SetWorksite(Worksite& worksite);
  void Init();
  void StartMachine();
  // The cell under the caret: (column offset from the centre, row).
  engine::Vec2 Position() const { return {static_cast<float>(_cx), static_cast<float>(_cy)}; }
  engine::Vec3 Distance() const { return _distance; }
  MachineState State() const { return _state; }
  void Idle();
  void Stop() { _state = MachineState::stop; }
  void Progress(float progress);
  void HeroJumpOff();
  void HeroFallOff();
  engine::FrameRoutine ToiletAway();

  void Awake() override;
  void Update() override;

  static void DescribeFields(engine::ComponentFields<Machine>& fields);

  static constexpr float kRunSpeed = 10.0f;
  // The caret's sideways offset in columns for a sideways deflection: four columns per
  // unit, within the road's two columns each side.
  static float SidewaysColumns(float dx);
  // The column the caret's cell moves to: the floor of that offset (what Update uses).
  static int ColumnForDeflection(float dx);
  // The row under the caret: one block ahead of the row the machine's origin is in.
  static int RowUnderCaret(float distanceZ, float offsetZ, float blockLength);

 private:
  // Tells the camera director the point it tracks: CameraLead behind the road distance.
  void ReportCameraPoint() const;
};
