#include "engine/content/Template.h"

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

const PreparedComponent* Template::FindComponent(int object, std::type_index type) const {
  if (object < 0 || static_cast<std::size_t>(object) >= objects_.size()) return nullptr;
  for (const PreparedComponent& component : objects_[static_cast<std::size_t>(object)].components)
    if (component.type->Type() == type) return &component;
  return nullptr;
}

Mat4 Template::ObjectToWorld(int object) const {
  Mat4 world(1.0f);
  for (int i = object; i >= 0 && static_cast<std::size_t>(i) < objects_.size();
       i = objects_[static_cast<std::size_t>(i)].parent) {
    const PreparedObject& o = objects_[static_cast<std::size_t>(i)];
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
  made.assign(objects_.size(), nullptr);
  components.clear();
  SceneObject* first = nullptr;
  {
    Scene::ConstructionScope building(scene);
    for (std::size_t i = 0; i < objects_.size(); ++i) {
      const PreparedObject& prepared = objects_[i];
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
    for (const PreparedObject& prepared : objects_)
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
