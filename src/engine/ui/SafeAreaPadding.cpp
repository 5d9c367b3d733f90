/*
 * Moves an element anchored to an edge of its parent inward by the safe area's inset on that side.
 * The position read on waking stays the base for Apply, so running it again does not add the shift
 * twice.
 */
#include "engine/ui/SafeAreaPadding.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/content/ComponentFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void SafeAreaPadding::DescribeFields(ComponentFields<SafeAreaPadding>&) {}

void SafeAreaPadding::Awake() {
  if (const RectTransform* rect = Object().GetComponent<RectTransform>()) placed_ = rect->AnchoredPosition();
  Apply();
}

Vec2 SafeAreaPadding::Shift(Vec2 anchorMin, Vec2 anchorMax, float left, float top, float right, float bottom,
                            float scale) {
  if (!(scale > 0.0f) || !std::isfinite(scale)) return Vec2(0.0f);
  Vec2 shift(0.0f);
  // Only anchors lying wholly on or beyond an edge count; an element that stretches or sits
  // between edges keeps its place on that axis.
  if (anchorMin.x >= 1.0f)
    shift.x = -right;
  else if (anchorMax.x <= 0.0f)
    shift.x = left;
  if (anchorMin.y >= 1.0f)
    shift.y = -top;
  else if (anchorMax.y <= 0.0f)
    shift.y = bottom;
  // Insets are screen pixels and positions are reference units: a top inset of 90 at scale 0.5
  // gives -180.
  return shift / scale;
}

void SafeAreaPadding::Apply() {
  RectTransform* rect = Object().GetComponent<RectTransform>();
  const Canvas* canvas = Canvas::Of(GetTransform());
  Engine* engine = Engine::CurrentOrNull();
  if (rect == nullptr || canvas == nullptr || engine == nullptr) return;
  const SafeAreaInsets& inset = engine->SafeArea();
  const Vec2 at = placed_ + Shift(rect->AnchorMin(), rect->AnchorMax(), inset.left, inset.top, inset.right,
                                  inset.bottom, canvas->RootCanvas().ScaleFactor());
  if (at != rect->AnchoredPosition()) rect->SetAnchoredPosition(at);
}

}  // namespace engine
