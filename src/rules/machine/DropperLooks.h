#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
class SceneObject;
class Transform;
}  // namespace engine

class Machine;

// What the player sees of the dropper's work; nothing here is read by the game's rules.
// The caret glides towards the finger's sx columns while it fills the column floor(sx)
// (the rules), so across most of its way it hangs half a column beside the cell it
// fills. The drawn dropper (a sibling of the caret under the arm, with the hopper's
// eater box) is instead drawn over the column being filled, catching up with a change
// within a frame or two, hanging plumb whatever the machine's lean, and parked at the
// boom's end once the run is over; and a marker, drawn over everything, outlines the cell
// being filled now. Both are placed after the frame's updates (a zero-second wait resumes
// after them), so they show the column and row the machine worked out this frame.
class DropperLooks final : public engine::Behaviour {
 public:
  engine::Ref<Machine> _machine;
  engine::Ref<engine::Transform> _dropper;  // a child of the arm: moved along the arm's +z, as the caret
  engine::Ref<engine::SceneObject> _marker;
  // How fast the drawn dropper closes on a new column: the share of the way per second
  // (past 1 / rate seconds a frame it lands at once).
  float _glideRate = 40.0f;
  // The marker's height over the road's surface.
  float _markerLift = 0.03f;
  // Where the dropper is parked when the run is over (a column off the centre), and how
  // fast it goes there (a share of the way a second).
  float _parkColumn = 2.0f;
  float _parkRate = 5.0f;

  void Awake() override;
  void Start() override;

  // Where the drawn dropper is, in world units along the arm's +z from its base.
  float DrawnOffset() const { return _drawnOffset; }

  static void DescribeFields(engine::ComponentFields<DropperLooks>& fields);

 private:
  engine::FrameRoutine Follow();
  void Place(float dt);

  engine::Vec3 _dropperBase{0.0f};
  float _drawnOffset = 0.0f;
};
