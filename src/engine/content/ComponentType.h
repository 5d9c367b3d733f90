#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/content/FieldDesc.h"

namespace engine {

class Component;
class SceneObject;
struct PreparedComponent;
struct PreparedObject;

// Problems a component type's load-time checks find, each naming a field.
class ComponentCheck {
 public:
  ComponentCheck() = default;
  // A check of a component on `object`, which may read the object's other components.
  explicit ComponentCheck(const PreparedObject* object) : object_(object) {}
  // The prepared component of that type on the same object, or nullptr.
  const PreparedComponent* Sibling(std::type_index type) const;

  struct Failure {
    std::string field;
    std::string message;
  };
  void Fail(std::string field, std::string message) { failures_.push_back({std::move(field), std::move(message)}); }
  const std::vector<Failure>& Failures() const { return failures_; }
  // Content that loads and runs but is likely a mistake (a level no one can win):
  // `roadfill lint` prints it, the game starts anyway.
  void Warn(std::string field, std::string message) { warnings_.push_back({std::move(field), std::move(message)}); }
  const std::vector<Failure>& Warnings() const { return warnings_; }

 private:
  const PreparedObject* object_ = nullptr;
  std::vector<Failure> failures_;
  std::vector<Failure> warnings_;
};

// A component type the content may name: its factory, its serialised fields and the
// checks that refuse content the type cannot work with (run once, at load time).
class ComponentType {
 public:
  using Factory = Component& (*)(SceneObject&);
  using Check = std::function<void(const PreparedComponent&, ComponentCheck&)>;

  ComponentType(std::string name, std::type_index type, Factory create)
      : name_(std::move(name)), type_(type), create_(create) {}

  const std::string& Name() const { return name_; }
  std::type_index Type() const { return type_; }
  Component& Create(SceneObject& object) const { return create_(object); }
  // The type is a behaviour: game code that runs (set by ComponentRegistry::Register).
  bool IsBehaviour() const { return behaviour_; }
  void MarkBehaviour() { behaviour_ = true; }

  FieldDesc& AddField(std::unique_ptr<FieldDesc> field);
  const FieldDesc* FindField(std::string_view name) const;
  std::span<const std::unique_ptr<FieldDesc>> Fields() const { return fields_; }

  void AddCheck(Check check) { checks_.push_back(std::move(check)); }
  void RunChecks(const PreparedComponent& component, ComponentCheck& out) const;

 private:
  std::string name_;
  std::type_index type_;
  Factory create_;
  bool behaviour_ = false;
  std::vector<std::unique_ptr<FieldDesc>> fields_;
  std::vector<Check> checks_;
};

}  // namespace engine
