/*
 * Computes an element's rectangle from its parent's and keeps the object's local position in step
 * with it. GetRect and AnchorReference work from the parent's rectangle on every call, with
 * nothing cached, and the anchored position is the local position less that reference. The setters
 * for anchors, pivot and size go through KeepingLayout, which restores the anchored positions
 * afterwards.
 */
#include "engine/ui/RectTransform.h"

#include <utility>
#include <vector>

#include "engine/content/ComponentFields.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// The anchored position comes last: any order works (each setter keeps the layout),
// but this one reads as the content is written.
void RectTransform::DescribeFields(ComponentFields<RectTransform>& fields) {
  fields.Field("anchorMin", &RectTransform::SetAnchorMin);
  fields.Field("anchorMax", &RectTransform::SetAnchorMax);
  fields.Field("pivot", &RectTransform::SetPivot);
  fields.Field("sizeDelta", &RectTransform::SetSizeDelta);
  fields.Field("anchoredPosition", &RectTransform::SetAnchoredPosition);
}

RectTransform* RectTransform::ParentRect() const {
  const Transform* parent = GetTransform().Parent();
  return parent != nullptr ? parent->Object().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::GetRect() const {
  Vec2 span(0.0f);
  // Recurses upwards until a parent has no rectangle. In a parent 1000 wide, anchors 0.25 and 0.75
  // with a sizeDelta of -20 give 500 - 20 = 480, and pivot 0.5 puts the left edge at -240.
  if (const RectTransform* parent = ParentRect()) span = (anchorMax_ - anchorMin_) * parent->GetRect().Size();
  const Vec2 size = span + sizeDelta_;
  return Rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec2 RectTransform::AnchorReference() const {
  const RectTransform* parent = ParentRect();
  if (parent == nullptr) return Vec2(0.0f);
  const Rect area = parent->GetRect();
  const Vec2 lo = area.Min() + anchorMin_ * area.Size();
  const Vec2 hi = area.Min() + anchorMax_ * area.Size();
  // The pivot picks the point between the two anchors; equal anchors give the anchor itself, so
  // (0, 1) in a centred 1080 x 1920 parent is (-540, 960).
  return lo + (hi - lo) * pivot_;
}

Vec2 RectTransform::AnchoredPosition() const { return Vec2(GetTransform().LocalPosition()) - AnchorReference(); }

void RectTransform::SetAnchoredPosition(Vec2 position) {
  Transform& transform = GetTransform();
  const Vec2 local = AnchorReference() + position;
  transform.SetLocalPosition(Vec3(local, transform.LocalPosition().z));
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  const Rect r = GetRect();
  const Mat4& toWorld = GetTransform().LocalToWorld();
  auto at = [&](float x, float y) { return Vec3(toWorld * Vec4(x, y, 0.0f, 1.0f)); };
  const Vec2 lo = r.Min(), hi = r.Max();
  return {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
}

template <class Change>
void RectTransform::KeepingLayout(Change&& change) {
  // Parents come before their children, so each is re-placed in its parent's new rectangle.
  std::vector<RectTransform*> subtree;
  Object().GetComponentsInChildren<RectTransform>(subtree, true);
  std::vector<Vec2> anchored;
  anchored.reserve(subtree.size());
  for (const RectTransform* element : subtree) anchored.push_back(element->AnchoredPosition());
  // The positions must be read before the change and written after it: when a parent with pivot
  // 0.5 grows from 100 to 200 wide, a child anchored at 0 with anchored x 10 moves from local -40
  // to -90.
  std::forward<Change>(change)();
  for (std::size_t i = 0; i < subtree.size(); ++i) subtree[i]->SetAnchoredPosition(anchored[i]);
}

void RectTransform::SetAnchorMin(Vec2 anchor) {
  KeepingLayout([&] { anchorMin_ = anchor; });
}

void RectTransform::SetAnchorMax(Vec2 anchor) {
  KeepingLayout([&] { anchorMax_ = anchor; });
}

void RectTransform::SetPivot(Vec2 pivot) {
  KeepingLayout([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
  KeepingLayout([&] { sizeDelta_ = sizeDelta; });
}

}  // namespace engine
