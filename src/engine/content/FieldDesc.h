#pragma once

#include <span>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/content/Json.h"

namespace engine {

class Component;
class SceneObject;
class Template;
struct PreparedField;

// One serialised field of a component type: how it is read from a file, linked to
// the templates it names, and set on a fresh component of a template copy.
class FieldDesc {
 public:
  enum class Kind {
    Value,        // numbers, booleans, strings, vectors, colours, meshes, lists of these
    TemplateRef,  // a template, or a list of templates, named by template name
    ObjectRef,    // an object (or a component on it) inside the same template, by path
  };

  FieldDesc(std::string name, Kind kind) : name_(std::move(name)), kind_(kind) {}
  virtual ~FieldDesc() = default;
  FieldDesc(const FieldDesc&) = delete;
  FieldDesc& operator=(const FieldDesc&) = delete;

  const std::string& Name() const { return name_; }
  Kind GetKind() const { return kind_; }
  bool IsRequired() const { return required_; }
  void SetRequired() { required_ = true; }
  // A template reference that is followed, never built from (see Options::ChainLink).
  bool IsChainLink() const { return chainLink_; }
  void SetChainLink() { chainLink_ = true; }
  // References accept null ("not set"); values never do.
  bool IsList() const { return list_; }

  // Reads the value as written: values fill field.value, references field.names
  // ("" for a null entry). On a wrong type, error is the expectation ("expected ...").
  virtual bool Read(const Json& json, PreparedField& field, std::string& error) const = 0;
  // References: the component type the target must carry; void for any object.
  virtual std::type_index TargetType() const { return typeid(void); }
  // Template references: makes the finished value from the templates found, one per name.
  virtual void Link(PreparedField& /*field*/, const std::vector<const Template*>& /*found*/) const {}
  // Sets the field on a component of a copy; objects are the copy's objects by index.
  virtual void Apply(Component& component, const PreparedField& field, std::span<SceneObject* const> objects) const = 0;

 protected:
  bool list_ = false;

 private:
  std::string name_;
  Kind kind_;
  bool required_ = false;
  bool chainLink_ = false;
};

}  // namespace engine
