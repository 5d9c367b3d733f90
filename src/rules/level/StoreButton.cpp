/*
 * Opens the store page on a click, or switches its own object off at Awake when there is no store
 * page to open.
 */
#include "rules/level/StoreButton.h"

#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "rules/feel/GameFeel.h"

void StoreButton::Awake() {
  if (!engine::Services::StorePage().Available()) {
    Object().SetActive(false);
    // Leaves before the click handler is added, so an unavailable page gets no button wired to it.
    return;
  }
  engine::Button* button = Object().GetComponent<engine::Button>();
  if (button == nullptr) button = &Object().AddComponent<engine::Button>();
  button->Clicked().Add(engine::Callback<>::Bind(this, &StoreButton::Open));
}

void StoreButton::Open() {
  GameFeel::ScreenTapped();
  engine::Services::StorePage().Open();
}

bool StoreButton::Shown() const { return Object().ActiveInHierarchy(); }

engine::Vec2 StoreButton::ScreenCentre() const {
  const engine::RectTransform* rect = Object().GetComponent<engine::RectTransform>();
  if (rect == nullptr) return engine::Vec2(0.0f);
  // Under a screen-space canvas world units are screen pixels.
  engine::Vec2 sum(0.0f);
  for (const engine::Vec3& corner : rect->WorldCorners()) sum += engine::Vec2(corner);
  // The mean of the four corners: x values of 10, 10, 30 and 30 give 20, whatever order they come
  // in.
  return sum * 0.25f;
}
