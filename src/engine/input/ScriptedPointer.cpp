#include "engine/input/ScriptedPointer.h"

#include <algorithm>

namespace engine {

void ScriptedPointer::TouchDown(int fingerId, Vec2 position) {
  // The same finger coming down again before a frame saw it: the newer press counts.
  Remove(fingerId);
  std::erase_if(liftedUnseen_, [fingerId](const TouchPoint& t) { return t.fingerId == fingerId; });
  next_.touches.push_back({fingerId, position, Vec2(0.0f)});
  unseen_.push_back(fingerId);
}

void ScriptedPointer::TouchMove(int fingerId, Vec2 position) {
  for (TouchPoint& touch : next_.touches) {
    if (touch.fingerId != fingerId) continue;
    touch.deltaPosition += position - touch.position;
    touch.position = position;
  }
}

void ScriptedPointer::TouchUp(int fingerId) {
  if (std::find(unseen_.begin(), unseen_.end(), fingerId) != unseen_.end()) {
    for (const TouchPoint& touch : next_.touches)
      if (touch.fingerId == fingerId) liftedUnseen_.push_back(touch);
  }
  Remove(fingerId);
}

void ScriptedPointer::Remove(int fingerId) {
  std::erase_if(next_.touches, [fingerId](const TouchPoint& t) { return t.fingerId == fingerId; });
  std::erase(unseen_, fingerId);
}

void ScriptedPointer::MouseDown(Vec2 position) {
  if (!next_.mouseHeld) mouseUnseen_ = true;
  next_.mouseHeld = true;
  next_.mousePosition = position;
}

void ScriptedPointer::MouseUp() {
  if (next_.mouseHeld && mouseUnseen_) mouseUpUnseen_ = true;
  next_.mouseHeld = false;
}

void ScriptedPointer::ReleaseAll() {
  // Everything lets go at once, and nothing of it still shows (the page was hidden).
  next_.touches.clear();
  next_.mouseHeld = false;
  liftedUnseen_.clear();
  unseen_.clear();
  mouseUpUnseen_ = false;
  mouseUnseen_ = false;
}

void ScriptedPointer::Poll(PointerState& state) {
  state = next_;
  // Taps that came and went since the last frame show in this one, after the fingers
  // still down.
  for (const TouchPoint& touch : liftedUnseen_) state.touches.push_back(touch);
  if (mouseUpUnseen_) state.mouseHeld = true;
  liftedUnseen_.clear();
  unseen_.clear();
  mouseUpUnseen_ = false;
  mouseUnseen_ = false;
  for (TouchPoint& touch : next_.touches) touch.deltaPosition = Vec2(0.0f);
}

}  // namespace engine
