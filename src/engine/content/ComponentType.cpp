/*
 * Stores a component type's fields and load-time checks, and finds fields and sibling components
 * by linear scan, giving nullptr when nothing matches.
 */
#include "engine/content/ComponentType.h"

#include <cstdio>
#include <cstdlib>

#include "engine/content/Template.h"

namespace engine {

FieldDesc& ComponentType::AddField(std::unique_ptr<FieldDesc> field) {
  if (FindField(field->Name()) != nullptr) {
    // A programming error in a DescribeFields function, found at start-up.
    std::fprintf(stderr, "component %s: field %s described twice\n", name_.c_str(), field->Name().c_str());
    std::abort();
  }
  // Each descriptor has its own heap allocation, so the returned reference survives later growth
  // of fields_.
  fields_.push_back(std::move(field));
  return *fields_.back();
}

const FieldDesc* ComponentType::FindField(std::string_view name) const {
  for (const auto& field : fields_)
    if (field->Name() == name) return field.get();
  return nullptr;
}

const PreparedComponent* ComponentCheck::Sibling(std::type_index type) const {
  if (object_ == nullptr) return nullptr;
  for (const PreparedComponent& component : object_->components)
    if (component.type != nullptr && component.type->Type() == type) return &component;
  return nullptr;
}

// Checks run in the order they were added and share `out`, so a failure reported by one does not
// stop the rest.
void ComponentType::RunChecks(const PreparedComponent& component, ComponentCheck& out) const {
  for (const Check& check : checks_) check(component, out);
}

}  // namespace engine
