#pragma once

#include <string_view>
#include <type_traits>

#include "engine/Engine.h"
#include "engine/content/Template.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// A typed handle to a loaded template: TemplateRef<Field> names a template whose root
// carries a Field (checked at load time) and instantiates to that Field;
// TemplateRef<SceneObject> names any template and instantiates to its root object.
// Templates live as long as the ContentLibrary that loaded them, which outlives the
// scene.
template <class T>
class TemplateRef {
 public:
  using Target = T;

  TemplateRef() = default;
  explicit TemplateRef(const Template* target) : template_(target) {}

  bool IsSet() const { return template_ != nullptr; }
  explicit operator bool() const { return IsSet(); }
  const Template* Get() const { return template_; }

  // A fresh copy in the running scene, or nullptr when the handle is not set.
  T* Instantiate() const { return IsSet() ? Instantiate(Engine::Current().GetScene()) : nullptr; }
  T* Instantiate(Scene& scene) const {
    if (!IsSet()) return nullptr;
    SceneObject& root = template_->Instantiate(scene);
    if constexpr (std::is_same_v<T, SceneObject>)
      return &root;
    else
      return root.GetComponent<T>();
  }

  // A fresh copy under parent, standing at world position `at` (Template::Instantiate).
  T* Instantiate(Scene& scene, Transform& parent, Vec3 at) const {
    if (!IsSet()) return nullptr;
    SceneObject& root = template_->Instantiate(scene, parent, at);
    if constexpr (std::is_same_v<T, SceneObject>)
      return &root;
    else
      return root.GetComponent<T>();
  }

  // The value the template's content gives field `name` of its root T, or nullptr when
  // the content leaves that field at its default. Reads the template, not a copy.
  template <class V>
  requires(!std::is_same_v<T, SceneObject>) const V* FieldValue(std::string_view name) const {
    if (!IsSet()) return nullptr;
    const PreparedComponent* component = template_->RootComponent(typeid(T));
    return component != nullptr ? component->template Value<V>(name) : nullptr;
  }

  friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a.template_ == b.template_; }

 private:
  const Template* template_ = nullptr;
};

}  // namespace engine
