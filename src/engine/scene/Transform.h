#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Tracked.h"
#include "engine/scene/MoveReports.h"

namespace engine {

class SceneObject;

// Position, rotation and scale of a scene object relative to its parent, and the
// object's place in the hierarchy. World values are derived and cached; changing a
// transform marks it and its subtree stale.
class Transform final : public Tracked {
 public:
  explicit Transform(SceneObject& object) : object_(object) {}

  SceneObject& Object() const { return object_; }

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 position);
  void SetLocalRotation(Quat rotation);
  void SetLocalScale(Vec3 scale);

  Vec3 Position() const;
  Quat Rotation() const;
  // Product of the scales up the hierarchy (exact without rotated non-uniform parents).
  Vec3 LossyScale() const;
  void SetPosition(Vec3 world);
  void SetRotation(Quat world);
  const Mat4& LocalToWorld() const;

  Vec3 Forward() const { return Rotation() * Vec3(0, 0, 1); }
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }
  Vec3 Up() const { return Rotation() * Vec3(0, 1, 0); }

  Transform* Parent() const { return parent_; }
  // keepWorld: the object stays where it is in the world (its local values change).
  void SetParent(Transform* parent, bool keepWorld = true);
  const std::vector<Transform*>& Children() const { return children_; }
  std::size_t ChildCount() const { return children_.size(); }
  Transform* Child(std::size_t index) const { return children_.at(index); }
  // Direct child by object name, or nullptr.
  Transform* Find(std::string_view name) const;
  bool IsChildOf(const Transform& ancestor) const;
  // The children whose objects are being destroyed forget this parent, which is going:
  // no world placement or active flag of theirs is read again.
  void ReleaseDestroyedChildren();

  // Someone who files objects by where they stand (the renderer grid) is told, by its
  // own id reported to `moved`, each time this transform's world placement may have
  // changed since it was last read, so it re-files only what moved. nullptr stops it.
  void WatchMoves(MoveReports* moved, std::uint32_t id) {
    moved_ = moved;
    watchId_ = id;
  }
  // Tells the watcher, as a move would, that something else it files by changed: the
  // object was switched on or off, or is being destroyed.
  void ReportChange() const {
    if (moved_ != nullptr) moved_->Report(watchId_);
  }

 private:
  void MarkStale();

  SceneObject& object_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = QuatIdentity();
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  mutable Mat4 localToWorld_{1.0f};
  // Kept with the matrix: the posing and the effects ask for world rotations many times
  // a frame, and walking a bone chain each time was a fifth of the frame.
  mutable Quat rotation_ = QuatIdentity();
  // Invariant: when a transform is stale, so is every transform below it.
  mutable bool stale_ = true;
  MoveReports* moved_ = nullptr;
  std::uint32_t watchId_ = 0;
};

}  // namespace engine
