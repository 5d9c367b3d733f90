#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Tracked.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace engine {

class Scene;

// An object of the scene: a name, an active flag, a transform and components. The
// Scene owns it; everyone else holds Ref<SceneObject>, which reads empty once the
// object has been destroyed.
class SceneObject final : public Tracked {
 public:
  SceneObject(Scene& scene, std::string name);
  ~SceneObject() override;

  Scene& GetScene() const { return scene_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // The object's text form in log lines: "name (SceneObject)".
  std::string ToString() const;

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }

  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Survives scene changes (kept for the app's life; the game never changes scenes).
  void MarkPersistent() { persistent_ = true; }
  bool IsPersistent() const { return persistent_; }
  // Destroy has been called on it or an ancestor; it goes at the end of the frame.
  bool IsBeingDestroyed() const { return beingDestroyed_; }
  bool IsDying() const override { return beingDestroyed_; }

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      ref.Behaviour::hearsContacts_ = Behaviour::kHasOwnContactHandler<T>;
      ref.Behaviour::hearsIk_ = Behaviour::kHasOwnIkHandler<T>;
      ref.Behaviour::hasUpdate_ = Behaviour::kHasOwnUpdate<T>;
      hearsContacts_ |= ref.Behaviour::hearsContacts_;
    }
    Attach(std::move(component));
    if constexpr (std::is_base_of_v<Behaviour, T>) {
      if (ref.Behaviour::hearsIk_) TellIkListenerAdded(ref);
    }
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }

  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.Children())
      if (T* found = child->Object().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }

  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (Transform* child : transform_.Children()) child->Object().GetComponentsInChildren<T>(out, includeInactive);
  }

  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  // Room for count components, for a builder that knows how many it will add.
  void ReserveComponents(std::size_t count) { components_.reserve(count); }

  // A behaviour of this object hears contacts (Behaviour::HearsContacts). Components are
  // never taken off an object, so this is known from the adds alone; the physics world's
  // pair filter asks it for every pair it meets, every step.
  bool HearsContacts() const { return hearsContacts_; }

 private:
  friend class Scene;
  friend class Transform;

  void Attach(std::unique_ptr<Component> component);
  // Every component deletes quietly (Component::DeletesQuietly); true without any.
  bool DeletesQuietly() const;
  // Handles to the object, its transform and its components read as empty from now on.
  void EmptyAllHandles();
  void TellIkListenerAdded(const Behaviour& added);
  void OnParentChanged();
  void RefreshActiveInHierarchy();

  Scene& scene_;
  std::string name_;
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool persistent_ = false;
  bool beingDestroyed_ = false;
  bool hearsContacts_ = false;
  std::size_t slot_ = 0;
};

}  // namespace engine
