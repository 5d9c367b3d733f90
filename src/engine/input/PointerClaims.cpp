#include "engine/input/PointerClaims.h"

#include <algorithm>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/LiveSet.h"
#include "engine/ui/Button.h"

namespace engine {

namespace {

// The button under a new press, the latest to wake winning where two overlap.
Button* ButtonAt(Vec2 point) {
  const std::vector<Button*>& buttons = LiveSet<Button>::All();
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it)
    if ((*it)->Interactable() && (*it)->Contains(point)) return *it;
  return nullptr;
}

}  // namespace

void PointerClaims::Filter(PointerState& state) {
  // Clicks run after the claims are settled: a click that opens or closes buttons
  // changes nothing about this frame's pointer.
  std::vector<Ref<Button>> clicked;

  std::set<int> down;
  for (const TouchPoint& touch : state.touches) {
    down.insert(touch.fingerId);
    if (fingersDown_.count(touch.fingerId) != 0 || !state.touchSupported) continue;
    if (Button* button = ButtonAt(touch.position)) {
      claimedFingers_.insert(touch.fingerId);
      clicked.emplace_back(button);
    }
  }
  // A lifted finger's claim ends with it.
  std::erase_if(claimedFingers_, [&down](int finger) { return down.count(finger) == 0; });
  fingersDown_ = std::move(down);
  std::erase_if(state.touches, [this](const TouchPoint& t) { return claimedFingers_.count(t.fingerId) != 0; });

  if (!state.touchSupported) {
    const bool held = state.mouseHeld;
    if (held && !mouseWasHeld_) {
      if (Button* button = ButtonAt(state.mousePosition)) {
        mouseClaimed_ = true;
        clicked.emplace_back(button);
      }
    }
    if (!held) mouseClaimed_ = false;
    mouseWasHeld_ = held;
    if (mouseClaimed_) state.mouseHeld = false;
  }

  for (const Ref<Button>& button : clicked)
    if (const Button* b = button.Get()) b->Click();
}

}  // namespace engine
