/*
 * Keeps each component type reachable by content name and by C++ type: the name map owns it, and
 * the type map holds a plain pointer to the same object.
 */
#include "engine/content/ComponentRegistry.h"

#include <cstdio>
#include <cstdlib>

namespace engine {

ComponentType& ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
  if (byName_.count(type->Name()) != 0 || byType_.count(type->Type()) != 0) {
    // A programming error in the registration list, found at start-up.
    std::fprintf(stderr, "component type %s registered twice\n", type->Name().c_str());
    std::abort();
  }
  // Taken before the move below empties `type`; the object itself stays where it is, so this
  // reference and the pointer in byType_ remain good.
  ComponentType& added = *type;
  byType_[added.Type()] = &added;
  byName_[added.Name()] = std::move(type);
  return added;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it != byName_.end() ? it->second.get() : nullptr;
}

const ComponentType* ComponentRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it != byType_.end() ? it->second : nullptr;
}

std::string ComponentRegistry::NameOf(std::type_index type) const {
  const ComponentType* found = Find(type);
  return found != nullptr ? found->Name() : type.name();
}

}  // namespace engine
