#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"

namespace engine {

template <class T>
class ComponentFields;

// Keeps an overlay element anchored to a screen edge clear of what a phone's notch,
// rounded corners or home bar hide (the screen's safe area, Engine::SafeArea): an
// element anchored to the top is moved down by the top inset, one anchored to the
// right moved left by the right inset, and so on. Elements anchored across the screen
// (or in the middle) along an axis are not moved along it.
class SafeAreaPadding final : public Behaviour {
 public:
  void Awake() override;
  void Update() override { Apply(); }

  // The shift, in the element's canvas units, for the given anchors, insets (pixels)
  // and canvas scale factor.
  static Vec2 Shift(Vec2 anchorMin, Vec2 anchorMax, float left, float top, float right, float bottom, float scale);

  static void DescribeFields(ComponentFields<SafeAreaPadding>& fields);

 private:
  void Apply();

  Vec2 placed_{0.0f};  // the anchored position the content gave, before any inset
};

}  // namespace engine
