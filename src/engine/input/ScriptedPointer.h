#pragma once

#include "engine/input/PointerState.h"

namespace engine {

// Pointer input set by a script or a test: the state stays as set until changed, and
// each finger's movement is counted from the previous frame, as a device reports it.
// Like the real devices, a finger (or a mouse press) that comes down and lifts again
// before the next frame still shows for that one frame, so no tap is lost.
class ScriptedPointer final : public PointerSource {
 public:
  void SetTouchSupported(bool supported) { next_.touchSupported = supported; }

  void TouchDown(int fingerId, Vec2 position);
  // Moves a finger that is down; the frame's delta adds up the moves since last frame.
  void TouchMove(int fingerId, Vec2 position);
  void TouchUp(int fingerId);

  void MouseDown(Vec2 position);
  void MouseMove(Vec2 position) { next_.mousePosition = position; }
  void MouseUp();

  void ReleaseAll();
  const PointerState& State() const { return next_; }
  void Poll(PointerState& state) override;

 private:
  void Remove(int fingerId);

  PointerState next_;
  std::vector<TouchPoint> liftedUnseen_;  // down and up since the last poll: shown once
  std::vector<int> unseen_;               // fingers down since the last poll
  bool mouseUpUnseen_ = false;            // pressed and released since the last poll
  bool mouseUnseen_ = false;              // pressed since the last poll
};

}  // namespace engine
