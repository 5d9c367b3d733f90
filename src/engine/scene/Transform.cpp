#include "engine/scene/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/SceneObject.h"

namespace engine {

void Transform::SetLocalPosition(Vec3 position) {
  localPosition_ = position;
  MarkStale();
}

void Transform::SetLocalRotation(Quat rotation) {
  localRotation_ = rotation;
  MarkStale();
}

void Transform::SetLocalScale(Vec3 scale) {
  localScale_ = scale;
  MarkStale();
}

void Transform::MarkStale() {
  if (stale_) return;
  stale_ = true;
  if (moved_ != nullptr) moved_->Report(watchId_);
  for (Transform* child : children_) child->MarkStale();
}

const Mat4& Transform::LocalToWorld() const {
  if (stale_) {
    Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1.0f), localScale_);
    localToWorld_ = parent_ ? parent_->LocalToWorld() * local : local;
    rotation_ = parent_ ? parent_->Rotation() * localRotation_ : localRotation_;
    stale_ = false;
  }
  return localToWorld_;
}

Vec3 Transform::Position() const { return Vec3(LocalToWorld()[3]); }

Quat Transform::Rotation() const {
  LocalToWorld();
  return rotation_;
}

Vec3 Transform::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

void Transform::SetPosition(Vec3 world) {
  if (parent_) {
    SetLocalPosition(Vec3(glm::inverse(parent_->LocalToWorld()) * Vec4(world, 1.0f)));
  } else {
    SetLocalPosition(world);
  }
}

void Transform::SetRotation(Quat world) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * world : world);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
  if (parent == parent_ || parent == this) return;
  if (parent != nullptr && parent->IsChildOf(*this)) return;  // would make a cycle
  // The world placement is read only when it is to be kept: building and tearing down a
  // level re-parents thousands of objects without it.
  Vec3 worldPosition(0.0f), worldScale(1.0f);
  Quat worldRotation(1.0f, 0.0f, 0.0f, 0.0f);
  if (keepWorld) {
    worldPosition = Position();
    worldRotation = Rotation();
    worldScale = LossyScale();
  }
  if (parent_ != nullptr) {
    // Searched from the back: a subtree is torn down last child first, so a parent with
    // thousands of children (a level's road) loses each in constant time.
    auto& siblings = parent_->children_;
    siblings.erase(std::find(siblings.rbegin(), siblings.rend(), this).base() - 1);
  }
  parent_ = parent;
  if (parent_ != nullptr) parent_->children_.push_back(this);
  stale_ = false;  // force MarkStale to walk the subtree
  MarkStale();
  if (keepWorld) {
    const Vec3 parentScale = parent_ ? parent_->LossyScale() : Vec3(1.0f);
    localScale_ = worldScale / parentScale;
    SetRotation(worldRotation);
    SetPosition(worldPosition);
  }
  object_.OnParentChanged();
}

Transform* Transform::Find(std::string_view name) const {
  for (Transform* child : children_)
    if (child->Object().Name() == name) return child;
  return nullptr;
}

void Transform::ReleaseDestroyedChildren() {
  std::erase_if(children_, [](Transform* child) {
    if (!child->Object().IsBeingDestroyed()) return false;
    child->parent_ = nullptr;
    return true;
  });
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_)
    if (t == &ancestor) return true;
  return false;
}

}  // namespace engine
