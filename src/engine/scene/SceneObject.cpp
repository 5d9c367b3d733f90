#include "engine/scene/SceneObject.h"

#include "engine/scene/Behaviour.h"
#include "engine/scene/Scene.h"

namespace engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() {
  // Components go first, while the object they belong to is still whole.
  components_.clear();
  for (Transform* child : std::vector<Transform*>(transform_.Children())) child->SetParent(nullptr, false);
  transform_.SetParent(nullptr, false);
}

std::string SceneObject::ToString() const { return name_ + " (SceneObject)"; }

void SceneObject::Attach(std::unique_ptr<Component> component) {
  component->object_ = this;
  Component& attached = *component;
  components_.push_back(std::move(component));
  scene_.OnAttached(attached);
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
