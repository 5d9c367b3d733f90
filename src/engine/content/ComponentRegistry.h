#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "engine/content/ComponentFields.h"
#include "engine/content/ComponentType.h"
#include "engine/scene/SceneObject.h"

namespace engine {

// Maps the component type names used in content files to the types that implement
// them. Register<T>(name) calls T::DescribeFields(ComponentFields<T>&) when T has one.
class ComponentRegistry {
 public:
  template <class T>
  ComponentType& Register(std::string name) {
    auto type = std::make_unique<ComponentType>(
        name, typeid(T), [](SceneObject& object) -> Component& { return object.AddComponent<T>(); });
    if constexpr (std::is_base_of_v<Behaviour, T>) type->MarkBehaviour();
    ComponentFields<T> fields(*type);
    if constexpr (requires { T::DescribeFields(fields); }) T::DescribeFields(fields);
    return Add(std::move(type));
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  // The content name of a registered type ("Field"), or the C++ name when unregistered.
  std::string NameOf(std::type_index type) const;

 private:
  ComponentType& Add(std::unique_ptr<ComponentType> type);

  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::map<std::type_index, const ComponentType*> byType_;
};

}  // namespace engine
