/*
 * Finds the rectangle and canvas a drawn element belongs to, looking both up again at each call,
 * and decides whether it is shown.
 */
#include "engine/ui/Graphic.h"

#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
  if (GetRectTransform() == nullptr) Object().AddComponent<RectTransform>();
}

bool Graphic::IsShown() const { return enabled_ && Object().ActiveInHierarchy() && !Object().IsBeingDestroyed(); }

RectTransform* Graphic::GetRectTransform() const { return Object().GetComponent<RectTransform>(); }

Canvas* Graphic::GetCanvas() const { return Canvas::Of(GetTransform()); }

Rect Graphic::PixelAdjustedRect() const {
  const RectTransform* rect = GetRectTransform();
  // Without a rectangle the result has no size, so OverlayDrawList::AddImage adds no quad for it.
  if (rect == nullptr) return Rect{};
  const Canvas* canvas = GetCanvas();
  return canvas != nullptr ? canvas->PixelAdjustRect(*rect) : rect->GetRect();
}

}  // namespace engine
