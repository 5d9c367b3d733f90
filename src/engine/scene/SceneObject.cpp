#include "engine/scene/SceneObject.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
  // Components go first, while the object they belong to is still whole.
  components_.clear();
  // Children still here wait to be deleted late (Scene::FlushDestroyed): a level's field
  // lets go of its road's thousands of pieces. Being destroyed, they need no re-parent's
  // bookkeeping (world placement, active flags), only to forget this parent.
  transform_.ReleaseDestroyedChildren();
  const std::vector<Transform*> children(transform_.Children());
  for (auto it = children.rbegin(); it != children.rend(); ++it) (*it)->SetParent(nullptr, false);
  transform_.SetParent(nullptr, false);
}

std::string SceneObject::ToString() const { return name_ + " (SceneObject)"; }

void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  Component& attached = *component;
  components_.push_back(std::move(component));
  scene_.OnAttached(attached);
}

bool SceneObject::DeletesQuietly() const {
  for (const auto& component : components_)
    if (!component->DeletesQuietly()) return false;
  return true;
}

void SceneObject::EmptyAllHandles() {
  EmptyHandles();
  transform_.EmptyHandles();
  for (const auto& component : components_) component->EmptyHandles();
}

void SceneObject::TellIkListenerAdded(const Behaviour& added) {
  for (const auto& component : components_)
    if (Behaviour* behaviour = component->AsBehaviour(); behaviour != nullptr && behaviour != &added)
      behaviour->OnIkListenerAdded();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  if (activeInHierarchy_) scene_.Wake(*this);
}

void SceneObject::OnParentChanged() {
  const bool wasActive = activeInHierarchy_;
  RefreshActiveInHierarchy();
  if (!wasActive && activeInHierarchy_) scene_.Wake(*this);
}

void SceneObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.Parent();
  const bool was = activeInHierarchy_;
  activeInHierarchy_ = activeSelf_ && (parent == nullptr || parent->Object().activeInHierarchy_);
  if (activeInHierarchy_ != was) transform_.ReportChange();
  for (Transform* child : transform_.Children()) child->Object().RefreshActiveInHierarchy();
}

}  // namespace engine
