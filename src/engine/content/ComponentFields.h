#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/content/ComponentType.h"
#include "engine/content/ContentValue.h"
#include "engine/content/FieldDesc.h"
#include "engine/content/Template.h"
#include "engine/content/TemplateRef.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"

namespace engine {

namespace content_detail {

// What kind of reference a field type is, and to what.
template <class V>
struct RefTraits {
  static constexpr FieldDesc::Kind kKind = FieldDesc::Kind::Value;
  static constexpr bool kList = false;
  using Target = void;
};
template <class U>
struct RefTraits<TemplateRef<U>> {
  static constexpr FieldDesc::Kind kKind = FieldDesc::Kind::TemplateRef;
  static constexpr bool kList = false;
  using Target = U;
};
template <class U>
struct RefTraits<std::vector<TemplateRef<U>>> {
  static constexpr FieldDesc::Kind kKind = FieldDesc::Kind::TemplateRef;
  static constexpr bool kList = true;
  using Target = U;
};
template <class U>
struct RefTraits<Ref<U>> {
  static constexpr FieldDesc::Kind kKind = FieldDesc::Kind::ObjectRef;
  static constexpr bool kList = false;
  using Target = U;
};
template <class U>
struct RefTraits<std::vector<Ref<U>>> {
  static constexpr FieldDesc::Kind kKind = FieldDesc::Kind::ObjectRef;
  static constexpr bool kList = true;
  using Target = U;
};

// Reads one reference name (a template name or an object path) or null.
inline bool ReadRefName(const Json& json, bool allowNull, std::string& out) {
  if (json.is_null() && allowNull) {
    out.clear();
    return true;
  }
  if (!json.is_string() || json.get<std::string>().empty()) return false;
  out = json.get<std::string>();
  return true;
}

// Field V of component T, set through `set(T&, const V&)` (a member or a setter).
template <class T, class V, class Set>
class TypedField final : public FieldDesc {
  using Traits = RefTraits<V>;
  using Target = typename Traits::Target;

 public:
  TypedField(std::string name, Set set) : FieldDesc(std::move(name), Traits::kKind), set_(std::move(set)) {
    list_ = Traits::kList;
  }

  bool Read(const Json& json, PreparedField& field, std::string& error) const override {
    if constexpr (Traits::kKind == Kind::Value) {
      V value{};
      if constexpr (requires { ContentValue<V>::Read(json, value, error); }) {
        // A value with parts (a mesh) says which part is wrong.
        if (!ContentValue<V>::Read(json, value, error)) return false;
      } else if (!ContentValue<V>::Read(json, value)) {
        error = "expected " + ExpectedText<V>();
        return false;
      }
      field.value = std::move(value);
      return true;
    } else {
      const char* what = Traits::kKind == Kind::TemplateRef ? "template name" : "object path";
      field.names.clear();
      if constexpr (Traits::kList) {
        bool ok = json.is_array();
        for (std::size_t i = 0; ok && i < json.size(); ++i) {
          std::string name;
          ok = ReadRefName(json[i], false, name);
          field.names.push_back(std::move(name));
        }
        if (!ok) error = std::string("expected an array of ") + what + "s";
        return ok;
      } else {
        std::string name;
        if (!ReadRefName(json, true, name)) {
          error = std::string("expected a ") + what + " or null";
          return false;
        }
        field.names.push_back(std::move(name));
        return true;
      }
    }
  }

  std::type_index TargetType() const override {
    // Any object will do for an object or its transform.
    if constexpr (Traits::kKind == Kind::Value || std::is_same_v<Target, SceneObject> ||
                  std::is_same_v<Target, Transform>)
      return typeid(void);
    else
      return typeid(Target);
  }

  void Link(PreparedField& field, const std::vector<const Template*>& found) const override {
    if constexpr (Traits::kKind == Kind::TemplateRef) {
      if constexpr (Traits::kList) {
        std::vector<TemplateRef<Target>> refs;
        for (const Template* t : found) refs.emplace_back(t);
        field.value = std::move(refs);
      } else {
        field.value = TemplateRef<Target>(found.empty() ? nullptr : found.front());
      }
    }
  }

  void Apply(Component& component, const PreparedField& field, std::span<SceneObject* const> objects) const override {
    T& target = static_cast<T&>(component);
    if constexpr (Traits::kKind == Kind::ObjectRef) {
      if constexpr (Traits::kList) {
        V refs;
        for (int index : field.objects) refs.push_back(Resolve(index, objects));
        set_(target, refs);
      } else {
        set_(target, field.objects.empty() ? V() : Resolve(field.objects.front(), objects));
      }
    } else {
      if (const V* value = std::any_cast<V>(&field.value)) set_(target, *value);
    }
  }

 private:
  static Ref<Target> Resolve(int index, std::span<SceneObject* const> objects) {
    if (index < 0 || static_cast<std::size_t>(index) >= objects.size()) return Ref<Target>();
    SceneObject* object = objects[static_cast<std::size_t>(index)];
    if constexpr (std::is_same_v<Target, SceneObject>)
      return Ref<SceneObject>(object);
    else if constexpr (std::is_same_v<Target, Transform>)
      return Ref<Transform>(object != nullptr ? &object->GetTransform() : nullptr);
    else
      return Ref<Target>(object != nullptr ? object->GetComponent<Target>() : nullptr);
  }

  Set set_;
};

}  // namespace content_detail

// What a component type's DescribeFields receives: it names the serialised fields
// (member or setter) and the load-time checks of type T.
//
//   static void DescribeFields(engine::ComponentFields<Field>& d) {
//     d.Field("Length", &Field::Length);
//     d.Field("RoadBlock", &Field::RoadBlock).Required();
//   }
template <class T>
class ComponentFields {
 public:
  explicit ComponentFields(ComponentType& type) : type_(type) {}

  class Options {
   public:
    explicit Options(FieldDesc& desc) : desc_(desc) {}
    // The content must set it (to something other than null).
    Options& Required() {
      desc_.SetRequired();
      return *this;
    }
    // A template reference the game follows by name and never builds from its holder
    // (a level's Next): a loop through it is how a chain repeats, not a template that
    // builds itself.
    Options& ChainLink() {
      desc_.SetChainLink();
      return *this;
    }

   private:
    FieldDesc& desc_;
  };

  template <class V, class Owner>
  requires std::is_base_of_v<Owner, T> Options Field(std::string name, V Owner::*member) {
    auto set = [member](T& t, const V& v) { t.*member = v; };
    return Add<V>(std::move(name), set);
  }

  template <class Arg, class Owner>
  requires std::is_base_of_v<Owner, T> Options Field(std::string name, void (Owner::*setter)(Arg)) {
    using V = std::remove_cvref_t<Arg>;
    auto set = [setter](T& t, const V& v) { (t.*setter)(v); };
    return Add<V>(std::move(name), set);
  }

  // A check on a scratch T carrying the content's values and template references
  // (object references stay empty). Only for types that are safe to construct outside
  // a scene: no singletons.
  void Check(std::function<void(const T&, ComponentCheck&)> check) {
    type_.AddCheck([check = std::move(check)](const PreparedComponent& prepared, ComponentCheck& out) {
      T scratch;
      for (const PreparedField& field : prepared.fields)
        if (field.desc->GetKind() != FieldDesc::Kind::ObjectRef) field.desc->Apply(scratch, field, {});
      check(scratch, out);
    });
  }

  // A check that reads the prepared values (PreparedComponent::Value) without making a T.
  void CheckPrepared(ComponentType::Check check) { type_.AddCheck(std::move(check)); }

 private:
  template <class V, class Set>
  Options Add(std::string name, Set set) {
    auto field = std::make_unique<content_detail::TypedField<T, V, Set>>(std::move(name), std::move(set));
    return Options(type_.AddField(std::move(field)));
  }

  ComponentType& type_;
};

}  // namespace engine
