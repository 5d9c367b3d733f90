#include "engine/render/MergedLooks.h"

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
  if (found == nullptr) return nullptr;
  const PreparedComponent& renderer = *found;
  for (const PreparedField& field : renderer.fields) {
    const std::string& name = field.desc->Name();
    if (name != "mesh" && name != "color" && name != "material" && name != "castShadows" && name != "enabled")
      return nullptr;
  }
  const auto* mesh = renderer.Value<std::shared_ptr<const Mesh>>("mesh");
  if (mesh == nullptr || !*mesh || (*mesh)->Indices().empty() || !(*mesh)->Colors().empty()) return nullptr;
  if (!ValueOr(renderer, "enabled", true) || ValueOr(renderer, "color", Color{}).a < 0.999f) return nullptr;
  const auto material = ValueOr(renderer, "material", std::shared_ptr<const Material>());
  if (material && material->texture) return nullptr;  // texture coordinates follow the part's own space
  return &renderer;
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

// The parts' meshes in the host's space (`hostFromParent`: identity for the parent),
// each vertex with its part's colour.
std::shared_ptr<const Mesh> BuildMergedMesh(const std::vector<int>& parts, std::vector<PreparedObject>& objects,
                                            const Mat4& hostFromParent) {
  std::vector<Vec3> vertices, normals;
  std::vector<Vec4> colors;
  std::vector<std::uint32_t> indices;
  for (int index : parts) {
    const PreparedComponent& renderer = RendererOf(objects[index]);
    const Mesh& mesh = **renderer.Value<std::shared_ptr<const Mesh>>("mesh");
    const Color c = ValueOr(renderer, "color", Color{});
    const Mat4 place = hostFromParent * LocalMatrix(objects[index]);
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

// Every level extends the same field, machine and all: the same parts in the same
// places are merged once and shared, as long as some template holds the result.
std::shared_ptr<const Mesh> MergedMesh(const std::vector<int>& parts, std::vector<PreparedObject>& objects,
                                       const Mat4& hostFromParent) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const Mesh>> made;
  std::string key;
  auto add = [&key](const void* data, std::size_t size) { key.append(static_cast<const char*>(data), size); };
  add(&hostFromParent, sizeof hostFromParent);
  for (int index : parts) {
    const PreparedComponent& renderer = RendererOf(objects[index]);
    const Mesh* mesh = renderer.Value<std::shared_ptr<const Mesh>>("mesh")->get();
    const Color c = ValueOr(renderer, "color", Color{});
    const Mat4 place = LocalMatrix(objects[index]);
    add(&mesh, sizeof mesh);
    add(&c, sizeof c);
    add(&place, sizeof place);
  }
  const std::lock_guard lock(mutex);
  if (auto found = made.find(key); found != made.end())
    if (std::shared_ptr<const Mesh> mesh = found->second.lock()) return mesh;
  std::erase_if(made, [](const auto& entry) { return entry.second.expired(); });
  std::shared_ptr<const Mesh> mesh = BuildMergedMesh(parts, objects, hostFromParent);
  made[key] = mesh;
  return mesh;
}

}  // namespace

void MergeRigidLooks(Template& source) {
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
  for (auto& [key, parts] : groups) {
    const int parent = std::get<0>(key);
    if (parts.size() < kLeastParts) continue;
    std::size_t vertices = 0;
    for (int index : parts)
      vertices += (*RendererOf(objects[index]).Value<std::shared_ptr<const Mesh>>("mesh"))->Vertices().size();
    if (vertices > kMostVertices) continue;
    // The merged renderer goes on the parent when it draws nothing itself; otherwise on
    // the first part, whose renderer then draws them all from its own place.
    bool parentDraws = carrier[parent];
    for (const PreparedComponent& component : objects[parent].components)
      parentDraws = parentDraws || (component.type != nullptr && component.type->Type() == typeid(MeshRenderer));
    const int host = parentDraws ? parts.front() : parent;
    const Mat4 hostFromParent = parentDraws ? glm::inverse(LocalMatrix(objects[host])) : Mat4(1.0f);

    PreparedComponent merged = RendererOf(objects[parts.front()]);
    const FieldDesc* enabled = merged.type->FindField("enabled");
    if (enabled == nullptr) continue;
    std::erase_if(merged.fields, [](const PreparedField& field) { return field.desc->Name() == "color"; });
    for (PreparedField& field : merged.fields)
      if (field.desc->Name() == "mesh") field.value = MergedMesh(parts, objects, hostFromParent);
    // The other parts stay, found by name and with their bounds, but no longer draw.
    for (int index : parts) {
      if (index == host) continue;
      PreparedComponent& renderer = RendererOf(objects[index]);
      std::erase_if(renderer.fields, [](const PreparedField& field) { return field.desc->Name() == "enabled"; });
      PreparedField off;
      off.desc = enabled;
      off.value = false;
      off.place = {source.File(), objects[index].path};
      renderer.fields.push_back(std::move(off));
    }
    if (host == parent) {
      objects[parent].components.push_back(std::move(merged));
      carrier[parent] = true;
    } else {
      RendererOf(objects[host]) = std::move(merged);
    }
  }
}

}  // namespace engine
