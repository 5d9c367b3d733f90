#include "engine/content/Template.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/content/ComponentType.h"
#include "engine/content/FieldDesc.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

namespace engine {

bool PreparedField::IsNull() const {
  for (const std::string& name : names)
    if (!name.empty()) return false;
  return true;
}

const PreparedField* PreparedComponent::FindField(std::string_view name) const {
  for (const PreparedField& field : fields)
    if (field.desc->Name() == name) return &field;
  return nullptr;
}

namespace {

// Lays each change's fields over the component of its type on root (which has one):
// a field written again replaces the one before in its place, a new one goes last,
// as a file laying values over what it extends does.
void LayChanges(PreparedObject& root, std::span<const PreparedComponent> changes) {
  for (const PreparedComponent& change : changes)
    for (PreparedComponent& component : root.components) {
      if (component.type != change.type) continue;
      for (const PreparedField& field : change.fields) {
        auto same = std::find_if(component.fields.begin(), component.fields.end(),
                                 [&field](const PreparedField& f) { return f.desc == field.desc; });
        if (same != component.fields.end())
          *same = field;
        else
          component.fields.push_back(field);
      }
      break;
    }
}

}  // namespace

Template::Template(std::string name, std::string file, const Template& base, std::vector<PreparedComponent> changes)
    : name_(std::move(name)), file_(std::move(file)), shared_(&base), changes_(std::move(changes)) {
  // What it shares is its base's own objects (a base that shared its own would leave
  // this one's view one root short).
  while (shared_->shared_ != nullptr) shared_ = shared_->shared_;
  objects_.push_back(base.Objects().front());
  PreparedObject& root = objects_.front();
  root.name = name_;
  // Copied from the base as a file that extends it copies it (see PreparedComponent).
  for (PreparedComponent& component : root.components) {
    component.copiedFrom = base.Name();
    component.copiedFromPath.clear();
  }
  LayChanges(root, changes_);
}

void Template::RefreshSharedRoot() {
  if (shared_ == nullptr) return;
  // The changes take the values their fields have on the root now (linked since).
  PreparedObject& root = objects_.front();
  for (PreparedComponent& change : changes_)
    for (PreparedField& field : change.fields)
      for (const PreparedComponent& component : root.components)
        if (component.type == change.type)
          if (const PreparedField* now = component.FindField(field.desc->Name())) field = *now;
  PreparedObject fresh = shared_->objects_.front();
  fresh.name = std::move(root.name);
  std::vector<PreparedComponent>& mine = root.components;
  for (PreparedComponent& component : fresh.components) {
    // The copy notes stay what they were on this root (the checks have read them).
    const auto was = std::find_if(mine.begin(), mine.end(),
                                  [&component](const PreparedComponent& c) { return c.type == component.type; });
    component.copiedFrom = was != mine.end() ? was->copiedFrom : std::string();
    component.copiedFromPath.clear();
  }
  LayChanges(fresh, changes_);
  root = std::move(fresh);
}

const PreparedComponent* Template::FindComponent(int object, std::type_index type) const {
  const TemplateObjects objects = Objects();
  if (object < 0 || static_cast<std::size_t>(object) >= objects.size()) return nullptr;
  for (const PreparedComponent& component : objects[static_cast<std::size_t>(object)].components)
    if (component.type->Type() == type) return &component;
  return nullptr;
}

Mat4 Template::ObjectToWorld(int object) const {
  const TemplateObjects objects = Objects();
  Mat4 world(1.0f);
  for (int i = object; i >= 0 && static_cast<std::size_t>(i) < objects.size();
       i = objects[static_cast<std::size_t>(i)].parent) {
    const PreparedObject& o = objects[static_cast<std::size_t>(i)];
    const Mat4 local =
        glm::translate(Mat4(1.0f), o.position) * glm::mat4_cast(o.rotation) * glm::scale(Mat4(1.0f), o.scale);
    world = local * world;
  }
  return world;
}

SceneObject& Template::Instantiate(Scene& scene) const { return *Build(scene, nullptr); }

SceneObject& Template::Instantiate(Scene& scene, Transform& parent, Vec3 at) const {
  const Placement placement{&parent, at};
  return *Build(scene, nullptr, &placement);
}

SceneObject& Template::InstantiateAsleep(Scene& scene, Transform& standIn, Vec3 at) const {
  const Placement placement{&standIn, at, true};
  SceneObject& root = *Build(scene, nullptr, &placement);
  // Its local placement is the one it will keep under its real parent; the stand-in
  // loses its last child in constant time.
  root.GetTransform().SetParent(nullptr, false);
  return root;
}

std::vector<SceneObject*> Template::InstantiateAll(Scene& scene) const {
  std::vector<SceneObject*> roots;
  Build(scene, &roots);
  return roots;
}

namespace {

// The lists a copy is built with, kept between copies: a level lays thousands. A copy
// made while another is being built (a component's constructor or field making one)
// gets lists of its own.
struct BuildLists {
  std::vector<SceneObject*> made;
  std::vector<Component*> components;
  bool inUse = false;
};

}  // namespace

SceneObject* Template::Build(Scene& scene, std::vector<SceneObject*>* roots, const Placement* placement) const {
  static BuildLists shared;
  BuildLists own;
  BuildLists& lists = shared.inUse ? own : shared;
  lists.inUse = true;
  std::vector<SceneObject*>& made = lists.made;
  std::vector<Component*>& components = lists.components;
  const TemplateObjects objects = Objects();
  made.assign(objects.size(), nullptr);
  components.clear();
  SceneObject* first = nullptr;
  {
    Scene::ConstructionScope building(scene);
    for (std::size_t i = 0; i < objects.size(); ++i) {
      const PreparedObject& prepared = objects[i];
      Transform* parent =
          prepared.parent >= 0 ? &made[static_cast<std::size_t>(prepared.parent)]->GetTransform() : nullptr;
      const bool placed = parent == nullptr && placement != nullptr;
      SceneObject& object = scene.CreateObject(prepared.name, placed ? placement->parent : parent);
      Transform& transform = object.GetTransform();
      if (placed) {
        // The same sums as Transform::SetParent keeping the world placement.
        if (placement->asleep) object.SetActive(false);
        transform.SetLocalScale(prepared.scale / placement->parent->LossyScale());
        transform.SetRotation(prepared.rotation);
        transform.SetPosition(placement->at);
      } else {
        transform.SetLocalPosition(prepared.position);
        transform.SetLocalRotation(prepared.rotation);
        transform.SetLocalScale(prepared.scale);
      }
      if (!prepared.active) object.SetActive(false);
      object.ReserveComponents(prepared.components.size());
      for (const PreparedComponent& component : prepared.components)
        components.push_back(&component.type->Create(object));
      made[i] = &object;
      if (parent == nullptr) {
        if (first == nullptr) first = &object;
        if (roots != nullptr) roots->push_back(&object);
      }
    }
    // References are set once every object of the copy exists.
    std::size_t next = 0;
    for (const PreparedObject& prepared : objects)
      for (const PreparedComponent& component : prepared.components) {
        Component& target = *components[next++];
        for (const PreparedField& field : component.fields) field.desc->Apply(target, field, made);
      }
    // The lists are free again before the copy wakes: an Awake may lay copies of its own.
    lists.inUse = false;
  }
  return first;
}

}  // namespace engine
