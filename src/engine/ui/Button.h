#pragma once

#include "engine/core/ListenerList.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

template <class T>
class ComponentFields;

// An overlay control that owns the touches beginning on it. A finger (or a mouse
// press) that comes down inside its rectangle clicks it at once and then belongs to
// it until it lifts: the pointer state the rest of the game reads never shows that
// finger, so a tap on a button never also reaches the game's touch events (see
// PointerClaims). A button takes presses while its object is active in the hierarchy
// and it is enabled.
class Button final : public Component {
 public:
  ListenerList<>& Clicked() { return clicked_; }

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) { enabled_ = enabled; }
  bool Interactable() const;
  // The screen point (pixels, origin bottom-left) lies in its rectangle.
  bool Contains(Vec2 screenPoint) const;

  void Awake() override;
  void OnDestroy() override;

  static void DescribeFields(ComponentFields<Button>& fields);

 private:
  friend class PointerClaims;
  void Click() const { clicked_.Invoke(); }

  ListenerList<> clicked_;
  bool enabled_ = true;
};

}  // namespace engine
