#pragma once

#include <array>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace engine {

template <class T>
class ComponentFields;

// The rectangle of an overlay element, laid out in its parent's rectangle: the anchors
// are fractions of the parent's rectangle (min and max; equal anchors give a fixed
// size), sizeDelta is what the element adds to the anchors' span, and the pivot is the
// point of the element (fractions of its size) that sits at its position.
//
// The object's local position is the one source of truth: AnchoredPosition is the
// pivot's offset from the anchors' reference point, read from and written to it, so
// code that places the object directly (the joystick under a finger) and layout agree.
// Changing a rectangle (sizes, anchors, pivot, a resized screen) keeps the anchored
// positions of the element and everything under it.
class RectTransform final : public Component {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  void SetAnchorMin(Vec2 anchor);
  Vec2 AnchorMax() const { return anchorMax_; }
  void SetAnchorMax(Vec2 anchor);
  Vec2 Pivot() const { return pivot_; }
  void SetPivot(Vec2 pivot);
  Vec2 SizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(Vec2 sizeDelta);

  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);

  // The rectangle in the object's own space (before its scale), relative to the pivot.
  Rect GetRect() const;
  // Corners in world space: bottom-left, top-left, top-right, bottom-right.
  std::array<Vec3, 4> WorldCorners() const;
  // The rectangle of the parent object, or nullptr when the parent has none.
  RectTransform* ParentRect() const;

  static void DescribeFields(ComponentFields<RectTransform>& fields);

 private:
  // Where the anchors put the pivot at anchored position 0, in the parent's space.
  Vec2 AnchorReference() const;
  template <class Change>
  void KeepingLayout(Change&& change);

  Vec2 anchorMin_{0.5f};
  Vec2 anchorMax_{0.5f};
  Vec2 pivot_{0.5f};
  Vec2 sizeDelta_{100.0f};
};

}  // namespace engine
