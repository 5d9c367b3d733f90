#pragma once

#include <any>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class ComponentType;
class FieldDesc;
class Scene;
class SceneObject;
class Transform;

// Where a value was written, for problems found after reading (links, checks).
struct ContentPlace {
  std::string file;
  std::string object;
};

struct PreparedField {
  const FieldDesc* desc = nullptr;
  std::any value;                  // the finished value (template references once linked)
  std::vector<std::string> names;  // references as written; "" is a null entry
  std::vector<int> objects;        // object references: indices into the template's objects, -1 for none
  ContentPlace place;

  // A reference that names nothing (null, or an empty list).
  bool IsNull() const;
};

struct PreparedComponent {
  const ComponentType* type = nullptr;
  std::vector<PreparedField> fields;  // only the fields the content sets
  // Copied from a template this one extends: that template's name and the object's
  // path in it (empty names when the component was first written here). A mistake
  // the copy shares with its original is the original's to report.
  std::string copiedFrom;
  std::string copiedFromPath;

  const PreparedField* FindField(std::string_view name) const;
  // The value the content gives the field, or nullptr when it keeps its default.
  template <class V>
  const V* Value(std::string_view name) const {
    const PreparedField* field = FindField(name);
    return field != nullptr ? std::any_cast<V>(&field->value) : nullptr;
  }
};

struct PreparedObject {
  std::string name;
  std::string path;  // from the template's root ("" for the root itself), for problems
  int parent = -1;   // index into the template's objects; -1 for a root
  Vec3 position{0.0f};
  Quat rotation = QuatIdentity();
  Vec3 scale{1.0f};
  bool active = true;
  std::vector<PreparedComponent> components;
};

// A template ready to copy: its objects in pre-order (parents before children), every
// value parsed and every reference resolved, so a copy costs object creation and field
// assignment only. The scene is a template with several roots.
class Template {
 public:
  Template(std::string name, std::string file, std::vector<PreparedObject> objects)
      : name_(std::move(name)), file_(std::move(file)), objects_(std::move(objects)) {}

  const std::string& Name() const { return name_; }
  const std::string& File() const { return file_; }
  std::span<const PreparedObject> Objects() const { return objects_; }
  std::vector<PreparedObject>& MutableObjects() { return objects_; }

  // The prepared component of that type on object index, or nullptr.
  const PreparedComponent* FindComponent(int object, std::type_index type) const;
  const PreparedComponent* RootComponent(std::type_index type) const { return FindComponent(0, type); }
  // World placement of object index when the template stands at its own placement.
  Mat4 ObjectToWorld(int object) const;
  // What TemplateRenderBounds read from the template as its content wrote it, kept
  // before the load merges its looks into other meshes (MergeRigidLooks).
  const std::optional<Aabb>& WrittenRenderBounds() const { return writtenRenderBounds_; }
  void KeepWrittenRenderBounds(std::optional<Aabb> bounds) {
    writtenRenderBounds_ = bounds;
    renderBoundsKept_ = true;
  }
  bool RenderBoundsKept() const { return renderBoundsKept_; }

  // Builds a fresh copy in scene at the template's own placement, with no parent.
  // Every object and component exists and every reference points into the copy
  // before the first Awake runs. Returns the (first) root.
  SceneObject& Instantiate(Scene& scene) const;
  // Builds a copy as a child of parent, its root standing at world position `at` with
  // the template's own rotation and scale kept in the world: where a copy made at the
  // root, moved there and adopted keeping its world placement ends up, but placed
  // before it wakes, so what files itself by place on waking (a renderer) is filed once,
  // where it stays. The road lays thousands of copies so.
  SceneObject& Instantiate(Scene& scene, Transform& parent, Vec3 at) const;
  // Builds a copy made ahead of its use: at the root, its root switched off before
  // anything in it wakes (nothing in it wakes, draws or is found until it is adopted
  // and switched on), and placed as Instantiate(scene, parent, at) would place it under
  // a parent standing where `standIn` stands: adopted under such a parent without
  // keeping its world placement (Transform::SetParent(parent, false)), it stands where
  // that copy would, to the bit, and its world placement is read only once it is there.
  SceneObject& InstantiateAsleep(Scene& scene, Transform& standIn, Vec3 at) const;
  // Every root (the scene template has several).
  std::vector<SceneObject*> InstantiateAll(Scene& scene) const;

 private:
  struct Placement {
    Transform* parent;  // nullptr: at the root
    Vec3 at;
    bool asleep = false;  // switched off, placed under parent, then taken to the root
  };
  // Builds the copy; the roots go to roots when it is given, and stand at `placement`
  // when it is given. Returns the first root.
  SceneObject* Build(Scene& scene, std::vector<SceneObject*>* roots, const Placement* placement = nullptr) const;

  std::string name_;
  std::string file_;
  std::vector<PreparedObject> objects_;
  std::optional<Aabb> writtenRenderBounds_;
  bool renderBoundsKept_ = false;
};

}  // namespace engine
