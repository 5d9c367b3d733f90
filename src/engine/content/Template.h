#pragma once

#include <any>
#include <cstddef>
#include <iterator>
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

// A template's objects in pre-order: its own, or, for a template that shares what it
// inherits (Template::SharedBase), its own root before the rest of its base's objects.
class TemplateObjects {
 public:
  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = PreparedObject;
    using difference_type = std::ptrdiff_t;
    using pointer = const PreparedObject*;
    using reference = const PreparedObject&;
    Iterator() = default;
    Iterator(const TemplateObjects* objects, std::size_t at) : objects_(objects), at_(at) {}
    reference operator*() const { return (*objects_)[at_]; }
    pointer operator->() const { return &(*objects_)[at_]; }
    Iterator& operator++() {
      ++at_;
      return *this;
    }
    Iterator operator++(int) {
      Iterator was = *this;
      ++at_;
      return was;
    }
    friend bool operator==(const Iterator& a, const Iterator& b) { return a.at_ == b.at_; }

   private:
    const TemplateObjects* objects_ = nullptr;
    std::size_t at_ = 0;
  };

  // objects as they are, or with root in place of the first one.
  explicit TemplateObjects(std::span<const PreparedObject> objects, const PreparedObject* root = nullptr)
      : objects_(objects), root_(root) {}

  std::size_t size() const { return objects_.size(); }
  bool empty() const { return objects_.empty(); }
  const PreparedObject& operator[](std::size_t i) const { return i == 0 && root_ != nullptr ? *root_ : objects_[i]; }
  const PreparedObject& front() const { return (*this)[0]; }
  const PreparedObject& back() const { return (*this)[size() - 1]; }
  Iterator begin() const { return {this, 0}; }
  Iterator end() const { return {this, size()}; }

 private:
  std::span<const PreparedObject> objects_;
  const PreparedObject* root_;
};

// A template ready to copy: its objects in pre-order (parents before children), every
// value parsed and every reference resolved, so a copy costs object creation and field
// assignment only. The scene is a template with several roots.
//
// A template whose file changes nothing but values of its base's root behaviours (a
// level: its Field's length, holes and next level over a field's whole look) keeps a
// root of its own and shares every other object with its base, which must outlive it:
// the content library holds both. Building, checking and merging it then costs its root.
class Template {
 public:
  Template(std::string name, std::string file, std::vector<PreparedObject> objects)
      : name_(std::move(name)), file_(std::move(file)), objects_(std::move(objects)) {}
  // Shares base's objects but its root: that is base's root with `changes` laid over
  // it (each a component base's root carries, with the fields the file writes).
  Template(std::string name, std::string file, const Template& base, std::vector<PreparedComponent> changes);

  const std::string& Name() const { return name_; }
  const std::string& File() const { return file_; }
  TemplateObjects Objects() const {
    return shared_ != nullptr ? TemplateObjects(shared_->objects_, &objects_.front()) : TemplateObjects(objects_);
  }
  // The objects this template owns and may change: all of them, or its root alone when
  // it shares the rest.
  std::span<PreparedObject> OwnObjects() { return objects_; }
  // All its objects, for a template that shares none (the load's merge of looks).
  std::vector<PreparedObject>& MutableObjects() { return objects_; }
  // What it shares its objects but its root with, or nullptr.
  const Template* SharedBase() const { return shared_; }
  // Lays the changes over its base's root as the base now stands (after the load merged
  // the base's looks, say), keeping the values its own root's fields have taken since
  // (linked references).
  void RefreshSharedRoot();

  // The prepared component of that type on object index, or nullptr.
  const PreparedComponent* FindComponent(int object, std::type_index type) const;
  const PreparedComponent* RootComponent(std::type_index type) const { return FindComponent(0, type); }
  // World placement of object index when the template stands at its own placement.
  Mat4 ObjectToWorld(int object) const;
  // What TemplateRenderBounds read from the template as its content wrote it, kept
  // before the load merges its looks into other meshes (MergeRigidLooks).
  // A template sharing its base's objects answers with its base's: its root's changes
  // are behaviours' values, which draw nothing.
  const std::optional<Aabb>& WrittenRenderBounds() const {
    return shared_ != nullptr ? shared_->WrittenRenderBounds() : writtenRenderBounds_;
  }
  void KeepWrittenRenderBounds(std::optional<Aabb> bounds) {
    writtenRenderBounds_ = bounds;
    renderBoundsKept_ = true;
  }
  bool RenderBoundsKept() const { return shared_ != nullptr ? shared_->RenderBoundsKept() : renderBoundsKept_; }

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
  std::vector<PreparedObject> objects_;  // its root alone when it shares the rest
  const Template* shared_ = nullptr;
  std::vector<PreparedComponent> changes_;  // what a sharing template lays over its base's root
  std::optional<Aabb> writtenRenderBounds_;
  bool renderBoundsKept_ = false;
};

}  // namespace engine
