/*
 * Scripted calls edit next_, and Poll copies it out as the frame's state. Fingers and the mouse
 * button stay down across polls until released.
 */
#include "engine/backend/headless/HeadlessPointer.h"

#include <algorithm>

namespace engine {

void HeadlessPointer::TouchDown(int fingerId, Vec2 position) {
  // Dropping an earlier touch with this id keeps one entry per finger.
  TouchUp(fingerId);
  next_.touches.push_back({fingerId, position, Vec2(0.0f)});
}

void HeadlessPointer::TouchMove(int fingerId, Vec2 position) {
  for (TouchPoint& touch : next_.touches) {
    if (touch.fingerId != fingerId) continue;
    // Moves between polls add up: 0 to 3 to 5 gives a delta of 5.
    touch.deltaPosition += position - touch.position;
    touch.position = position;
  }
}

void HeadlessPointer::TouchUp(int fingerId) {
  std::erase_if(next_.touches, [fingerId](const TouchPoint& t) { return t.fingerId == fingerId; });
}

void HeadlessPointer::MouseDown(Vec2 position) {
  next_.mouseHeld = true;
  next_.mousePosition = position;
}

void HeadlessPointer::ReleaseAll() {
  next_.touches.clear();
  next_.mouseHeld = false;
}

void HeadlessPointer::Poll(PointerState& state) {
  state = next_;
  // Cleared after the copy, so a resting finger reports no movement next time.
  for (TouchPoint& touch : next_.touches) touch.deltaPosition = Vec2(0.0f);
}

}  // namespace engine
