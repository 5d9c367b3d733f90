#include "engine/render/MergedLooks.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "engine/content/ComponentType.h"
#include "engine/content/FieldDesc.h"
#include "engine/content/Template.h"
#include "engine/core/Color.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

namespace {

// Fewer parts than this are left as they are: one draw call saved is not worth a mesh.
constexpr std::size_t kLeastParts = 2;
// A merged mesh stays small enough for 32-bit indices and a quick upload.
constexpr std::size_t kMostVertices = 65536;

template <class V>
V ValueOr(const PreparedComponent& component, std::string_view name, V fallback) {
  const V* value = component.Value<V>(name);
  return value != nullptr ? *value : fallback;
}

// Components a part may carry besides its renderer: they keep working on the part,
// which stays, and none of them moves it relative to its parent.
bool StaysPut(const PreparedComponent& component) {
  if (component.type == nullptr) return false;
  const std::string& name = component.type->Name();
  return name == "BoxCollider" || name == "SphereCollider" || name == "CapsuleCollider";
}

// A plain, opaque, enabled, untextured renderer whose content sets nothing but its mesh,
// colour, material and shadow casting.
bool PlainRenderer(const PreparedComponent& renderer) {
  for (const PreparedField& field : renderer.fields) {
    const std::string& name = field.desc->Name();
    if (name != "mesh" && name != "color" && name != "material" && name != "castShadows" && name != "enabled")
      return false;
  }
  const auto* mesh = renderer.Value<std::shared_ptr<const Mesh>>("mesh");
  if (mesh == nullptr || !*mesh || (*mesh)->Indices().empty() || !(*mesh)->Colors().empty()) return false;
  if (!ValueOr(renderer, "enabled", true) || ValueOr(renderer, "color", Color{}).a < 0.999f) return false;
  const auto material = ValueOr(renderer, "material", std::shared_ptr<const Material>());
  if (material && material->texture) return false;  // texture coordinates follow the part's own space
  return true;
}

// The renderer of a look that can join a merged mesh: a leaf with a plain, opaque,
// enabled MeshRenderer and at most colliders besides, that no field of the template
// refers to; nullptr otherwise.
const PreparedComponent* MergeableLook(const PreparedObject& object, bool referenced, bool hasChildren) {
  if (referenced || hasChildren || !object.active || object.parent < 0) return nullptr;
  const PreparedComponent* found = nullptr;
  for (const PreparedComponent& component : object.components) {
    if (component.type != nullptr && component.type->Type() == typeid(MeshRenderer) && found == nullptr)
      found = &component;
    else if (!StaysPut(component))
      return nullptr;
  }
  return found != nullptr && PlainRenderer(*found) ? found : nullptr;
}

// A template with no behaviour anywhere in it: looks alone (a road cell, a kerb stone),
// whose parts no code of its own can look for.
bool LooksAlone(const std::vector<PreparedObject>& objects) {
  for (const PreparedObject& object : objects)
    for (const PreparedComponent& component : object.components)
      if (component.type == nullptr || component.type->IsBehaviour()) return false;
  return true;
}

// The parent's own renderer, when it can join its parts' mesh: in a template of looks
// alone, a plain renderer on a parent no field refers to.
PreparedComponent* FoldableOwnLook(PreparedObject& parent, bool referenced) {
  if (referenced || !parent.active) return nullptr;
  for (PreparedComponent& component : parent.components)
    if (component.type != nullptr && component.type->Type() == typeid(MeshRenderer))
      return PlainRenderer(component) ? &component : nullptr;
  return nullptr;
}

PreparedComponent& RendererOf(PreparedObject& object) {
  for (PreparedComponent& component : object.components)
    if (component.type != nullptr && component.type->Type() == typeid(MeshRenderer)) return component;
  return object.components.front();  // not reached: every part has one
}

Mat4 LocalMatrix(const PreparedObject& object) {
  return glm::translate(Mat4(1.0f), object.position) * glm::mat4_cast(object.rotation) *
         glm::scale(Mat4(1.0f), object.scale);
}

// One look of a merged mesh: its renderer and its place in the host's space.
struct Look {
  const PreparedComponent* renderer;
  Mat4 place;
};

// The looks' meshes in the host's space, each vertex with its look's colour.
std::shared_ptr<const Mesh> BuildMergedMesh(const std::vector<Look>& looks) {
  std::vector<Vec3> vertices, normals;
  std::vector<Vec4> colors;
  std::vector<std::uint32_t> indices;
  for (const Look& look : looks) {
    const Mesh& mesh = **look.renderer->Value<std::shared_ptr<const Mesh>>("mesh");
    const Color c = ValueOr(*look.renderer, "color", Color{});
    const Mat4& place = look.place;
    const glm::mat3 normalPlace = glm::transpose(glm::inverse(glm::mat3(place)));
    const auto first = static_cast<std::uint32_t>(vertices.size());
    for (std::size_t v = 0; v < mesh.Vertices().size(); ++v) {
      vertices.push_back(Vec3(place * Vec4(mesh.Vertices()[v], 1.0f)));
      const Vec3 n = v < mesh.Normals().size() ? mesh.Normals()[v] : Vec3(0, 1, 0);
      const Vec3 turned = normalPlace * n;
      normals.push_back(glm::dot(turned, turned) > 0.0f ? glm::normalize(turned) : n);
      colors.emplace_back(c.r, c.g, c.b, c.a);
    }
    for (std::uint32_t i : mesh.Indices()) indices.push_back(first + i);
  }
  auto merged = std::make_shared<Mesh>(std::move(vertices), std::move(normals), std::move(indices));
  merged->SetColors(std::move(colors));
  return merged;
}

// Every level extends the same field, machine and all: the same looks in the same
// places are merged once and shared, as long as some template holds the result.
std::shared_ptr<const Mesh> MergedMesh(const std::vector<Look>& looks) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const Mesh>> made;
  std::string key;
  auto add = [&key](const void* data, std::size_t size) { key.append(static_cast<const char*>(data), size); };
  for (const Look& look : looks) {
    const Mesh* mesh = look.renderer->Value<std::shared_ptr<const Mesh>>("mesh")->get();
    const Color c = ValueOr(*look.renderer, "color", Color{});
    add(&mesh, sizeof mesh);
    add(&c, sizeof c);
    add(&look.place, sizeof look.place);
  }
  const std::lock_guard lock(mutex);
  if (auto found = made.find(key); found != made.end())
    if (std::shared_ptr<const Mesh> mesh = found->second.lock()) return mesh;
  std::erase_if(made, [](const auto& entry) { return entry.second.expired(); });
  std::shared_ptr<const Mesh> mesh = BuildMergedMesh(looks);
  made[key] = mesh;
  return mesh;
}

// Takes the objects marked in `drop` out of the template, with every index into its
// objects (parents, object references) moved to match. Nothing refers to a dropped one.
void DropObjects(std::vector<PreparedObject>& objects, const std::vector<bool>& drop) {
  std::vector<int> moved(objects.size(), -1);
  int kept = 0;
  for (std::size_t i = 0; i < objects.size(); ++i)
    if (!drop[i]) moved[i] = kept++;
  auto remap = [&moved](int index) {
    return index >= 0 && static_cast<std::size_t>(index) < moved.size() ? moved[static_cast<std::size_t>(index)] : -1;
  };
  std::vector<PreparedObject> left;
  left.reserve(static_cast<std::size_t>(kept));
  for (std::size_t i = 0; i < objects.size(); ++i) {
    if (drop[i]) continue;
    PreparedObject& object = objects[i];
    object.parent = remap(object.parent);
    for (PreparedComponent& component : object.components)
      for (PreparedField& field : component.fields)
        for (int& target : field.objects) target = remap(target);
    left.push_back(std::move(object));
  }
  objects = std::move(left);
}

}  // namespace

void MergeRigidLooks(Template& source) {
  // One sharing its base's objects has them merged with the base (RefreshSharedRoot).
  if (source.SharedBase() != nullptr) return;
  // The bounds the field reads its cell size from are those of the meshes as written.
  source.KeepWrittenRenderBounds(TemplateRenderBounds(source));
  std::vector<PreparedObject>& objects = source.MutableObjects();
  const int count = static_cast<int>(objects.size());
  std::vector<bool> referenced(count, false), hasChildren(count, false);
  for (const PreparedObject& object : objects) {
    if (object.parent >= 0) hasChildren[object.parent] = true;
    for (const PreparedComponent& component : object.components)
      for (const PreparedField& field : component.fields)
        for (int target : field.objects)
          if (target >= 0 && target < count) referenced[target] = true;
  }
  const bool looksAlone = LooksAlone(objects);

  // The looks under one parent that share a material and shadow casting.
  using Key = std::tuple<int, const Material*, bool>;
  std::map<Key, std::vector<int>> groups;
  for (int i = 0; i < count; ++i) {
    const PreparedComponent* renderer = MergeableLook(objects[i], referenced[i], hasChildren[i]);
    if (renderer == nullptr) continue;
    const auto material = ValueOr(*renderer, "material", std::shared_ptr<const Material>());
    groups[{objects[i].parent, material.get(), ValueOr(*renderer, "castShadows", true)}].push_back(i);
  }

  std::vector<bool> carrier(count, false);  // parents given a merged renderer already
  std::vector<bool> drop(count, false);
  for (auto& [key, parts] : groups) {
    const int parent = std::get<0>(key);
    // In a template of looks alone a parent's own plain look of the same material and
    // shadow casting joins its parts: a road cell's body and top are one mesh.
    PreparedComponent* own = nullptr;
    if (looksAlone && !carrier[parent])
      if (PreparedComponent* look = FoldableOwnLook(objects[parent], referenced[parent]))
        if (ValueOr(*look, "material", std::shared_ptr<const Material>()).get() == std::get<1>(key) &&
            ValueOr(*look, "castShadows", true) == std::get<2>(key))
          own = look;
    if (parts.size() + (own != nullptr ? 1 : 0) < kLeastParts) continue;
    std::size_t vertices = own != nullptr ? (*own->Value<std::shared_ptr<const Mesh>>("mesh"))->Vertices().size() : 0;
    for (int index : parts)
      vertices += (*RendererOf(objects[index]).Value<std::shared_ptr<const Mesh>>("mesh"))->Vertices().size();
    if (vertices > kMostVertices) continue;
    // The merged renderer goes on the parent when it draws nothing itself or its look
    // joins; otherwise on the first part, whose renderer then draws them all from its
    // own place.
    bool parentDraws = carrier[parent];
    for (const PreparedComponent& component : objects[parent].components)
      parentDraws = parentDraws || (component.type != nullptr && component.type->Type() == typeid(MeshRenderer));
    const int host = parentDraws && own == nullptr ? parts.front() : parent;
    const Mat4 hostFromParent = host != parent ? glm::inverse(LocalMatrix(objects[host])) : Mat4(1.0f);

    // The parent's own look last: where its faces and a part's meet in the same plane
    // (a road cell's sides and its top's), the part is drawn over it as before.
    std::vector<Look> looks;
    for (int index : parts)
      looks.push_back({&RendererOf(objects[index]), hostFromParent * LocalMatrix(objects[index])});
    if (own != nullptr) looks.push_back({own, Mat4(1.0f)});
    PreparedComponent merged = own != nullptr ? *own : RendererOf(objects[parts.front()]);
    const FieldDesc* enabled = merged.type->FindField("enabled");
    if (enabled == nullptr) continue;
    std::erase_if(merged.fields, [](const PreparedField& field) { return field.desc->Name() == "color"; });
    for (PreparedField& field : merged.fields)
      if (field.desc->Name() == "mesh") field.value = MergedMesh(looks);
    // The other parts stay, found by name and with their bounds, but no longer draw. In
    // a template of looks alone a part that carries nothing else goes: no code can look
    // for it, and the road lays thousands of copies.
    for (int index : parts) {
      if (index == host) continue;
      if (looksAlone && objects[index].components.size() == 1) {
        drop[index] = true;
        continue;
      }
      PreparedComponent& renderer = RendererOf(objects[index]);
      std::erase_if(renderer.fields, [](const PreparedField& field) { return field.desc->Name() == "enabled"; });
      PreparedField off;
      off.desc = enabled;
      off.value = false;
      off.place = {source.File(), objects[index].path};
      renderer.fields.push_back(std::move(off));
    }
    if (own != nullptr) {
      *own = std::move(merged);
      carrier[parent] = true;
    } else if (host == parent) {
      objects[parent].components.push_back(std::move(merged));
      carrier[parent] = true;
    } else {
      RendererOf(objects[host]) = std::move(merged);
    }
  }
  if (std::find(drop.begin(), drop.end(), true) != drop.end()) DropObjects(objects, drop);
}

}  // namespace engine
