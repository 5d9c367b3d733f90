#include "engine/input/ScriptedPointer.h"

#include <algorithm>

namespace engine {

void ScriptedPointer::TouchDown(int fingerId, Vec2 position) {
  TouchUp(fingerId);
  next_.touches.push_back({fingerId, position, Vec2(0.0f)});
}

void ScriptedPointer::TouchMove(int fingerId, Vec2 position) {
  for (TouchPoint& touch : next_.touches) {
    if (touch.fingerId != fingerId) continue;
    touch.deltaPosition += position - touch.position;
    touch.position = position;
  }
}

void ScriptedPointer::TouchUp(int fingerId) {
  std::erase_if(next_.touches, [fingerId](const TouchPoint& t) { return t.fingerId == fingerId; });
}

void ScriptedPointer::MouseDown(Vec2 position) {
  next_.mouseHeld = true;
  next_.mousePosition = position;
}

void ScriptedPointer::ReleaseAll() {
  next_.touches.clear();
  next_.mouseHeld = false;
}

void ScriptedPointer::Poll(PointerState& state) {
  state = next_;
  for (TouchPoint& touch : next_.touches) touch.deltaPosition = Vec2(0.0f);
}

}  // namespace engine
