/*
 * Gives a button its place among the live buttons and answers where and whether it can be pressed.
 * It joins LiveSet<Button> on waking and leaves it on destruction.
 */
#include "engine/ui/Button.h"

#include <algorithm>

#include "engine/content/ComponentFields.h"
#include "engine/scene/LiveSet.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Button::DescribeFields(ComponentFields<Button>& fields) { fields.Field("enabled", &Button::SetEnabled); }

void Button::Awake() {
  if (Object().GetComponent<RectTransform>() == nullptr) Object().AddComponent<RectTransform>();
  LiveSet<Button>::Join(this);
}

void Button::OnDestroy() { LiveSet<Button>::Leave(this); }

bool Button::Interactable() const { return enabled_ && Object().ActiveInHierarchy() && !Object().IsBeingDestroyed(); }

bool Button::Contains(Vec2 point) const {
  const RectTransform* rect = Object().GetComponent<RectTransform>();
  if (rect == nullptr) return false;
  // Under a screen-space canvas world units are screen pixels.
  const auto corners = rect->WorldCorners();
  // The test uses the upright box around the corners, edges included, so a 100 x 100 button turned
  // 45 degrees takes points in a box about 141 wide.
  Vec2 low(corners[0]), high(corners[0]);
  for (const Vec3& corner : corners) {
    low = glm::min(low, Vec2(corner));
    high = glm::max(high, Vec2(corner));
  }
  return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y;
}

}  // namespace engine
