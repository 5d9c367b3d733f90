/*
 * Turns a JSON mesh description into a shared, immutable mesh. Read checks the shape's name and
 * then its keys against kShapes, fills in sizes or their defaults, and writes the complete set
 * into a text key. SharedMesh looks that key up and runs the primitive builder only when no living
 * mesh answers to it. Any failure sets error and returns false before out is touched.
 */
#include "engine/render/MeshDescription.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>
#include <string_view>

#include "engine/render/MeshPrimitives.h"

namespace engine {

namespace {

struct Shape {
  std::string_view name;
  std::set<std::string_view> keys;  // besides "shape" and "offset"
};

// A name added here also needs a branch in Read's builder, or it yields an empty mesh, and a place
// in kShapeList, which is written by hand.
const Shape kShapes[] = {
    {"box", {"size"}},
    {"roundedBox", {"size", "radius", "segments"}},
    {"cylinder", {"radius", "height", "segments"}},
    {"sphere", {"radius", "segments", "rings"}},
    {"capsule", {"radius", "height", "segments", "rings"}},
    {"cone", {"radius", "topRadius", "height", "segments"}},
    {"torus", {"radius", "tube", "segments", "rings"}},
    {"dome", {"radius", "segments", "rings"}},
    {"disc", {"radius", "segments"}},
};

// Every template field that names the same primitive with the same sizes gets the same
// mesh: the finish's check boxes, the wheels and the burger's seeds then share one GPU
// copy and are drawn in one instanced batch. Meshes are kept only while some template
// or renderer holds them.
template <class Make>
std::shared_ptr<const Mesh> SharedMesh(const std::string& key, Make make) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const Mesh>> made_meshes;
  // Held through the build as well, so two threads asking for one key cannot both make it; make
  // must therefore never call back into SharedMesh with the same maker type.
  const std::lock_guard lock(mutex);
  if (auto found = made_meshes.find(key); found != made_meshes.end())
    if (std::shared_ptr<const Mesh> mesh = found->second.lock()) return mesh;
  // Dead entries are cleared only when a new mesh is about to be made, so the map does not grow
  // with every size ever loaded.
  std::erase_if(made_meshes, [](const auto& entry) { return entry.second.expired(); });
  auto mesh = std::make_shared<const Mesh>(make());
  made_meshes[key] = mesh;
  return mesh;
}

constexpr std::string_view kShapeList = "box, roundedBox, cylinder, sphere, capsule, cone, torus, dome, disc";

}  // namespace

bool ContentValue<std::shared_ptr<const Mesh>>::Read(const Json& json, std::shared_ptr<const Mesh>& out,
                                                     std::string& error) {
  if (!json.is_object() || !json.contains("shape") || !json["shape"].is_string()) {
    error = "expected a mesh {\"shape\": ..., sizes} (shapes: " + std::string(kShapeList) + ")";
    return false;
  }
  const std::string name = json["shape"].get<std::string>();
  const Shape* shape = nullptr;
  for (const Shape& s : kShapes)
    if (s.name == name) shape = &s;
  if (shape == nullptr) {
    error = "unknown mesh shape '" + name + "' (shapes: " + std::string(kShapeList) + ")";
    return false;
  }
  // A size the shape does not use is an error, not ignored: a box with "radius" fails with "a box
  // mesh has no 'radius'".
  for (const auto& [key, value] : json.items()) {
    if (key == "shape" || key == "offset" || shape->keys.count(key) != 0) continue;
    error = "a " + name + " mesh has no '" + key + "'";
    return false;
  }

  // Reads an optional part; false (with error set) when it is there but wrong.
  auto part = [&](const char* key, auto& value, auto fallback, bool positive) {
    // Set before the lookup, so an absent key succeeds with its default.
    value = fallback;
    if (!json.contains(key)) return true;
    using V = std::remove_reference_t<decltype(value)>;
    bool ok = ContentValue<V>::Read(json[key], value);
    if constexpr (std::is_same_v<V, Vec3>)
      ok = ok && (!positive || (value.x > 0 && value.y > 0 && value.z > 0));
    else
      ok = ok && (!positive || value > 0);
    if (!ok)
      error = "mesh " + std::string(key) + ": expected " + std::string(ContentValue<V>::kExpected) +
              (!positive                 ? ""
               : std::is_same_v<V, Vec3> ? " with every part above 0"
                                         : " above 0");
    return ok;
  };
  // A cone's top may close to a point.
  auto nonNegative = [&](const char* key, float& value) {
    if (!json.contains(key)) return true;
    if (ContentValue<float>::Read(json[key], value) && value >= 0.0f) return true;
    error = "mesh " + std::string(key) + ": expected a number of 0 or more";
    return false;
  };
  Vec3 size, offset;
  float radius = 0.5f, height = 1.0f, topRadius = 0.0f, tube = 0.1f;
  std::int32_t segments = 24, rings = 12;
  // The chain stops at the first bad part, whose message is the one kept. A rounded box counts
  // segments per quarter arc, not per full turn: 4 give 9 x 9 quads a face, 972 triangles in all,
  // where 24 would give 28812.
  const bool ok = part("size", size, Vec3(1.0f), true) && part("offset", offset, Vec3(0.0f), false) &&
                  part("radius", radius, 0.5f, true) && part("height", height, 1.0f, true) &&
                  part("segments", segments, name == "roundedBox" ? 4 : 24, true) && part("rings", rings, 12, true) &&
                  part("tube", tube, 0.1f, true) && nonNegative("topRadius", topRadius);
  if (!ok) return false;
  // Zero and negative counts were refused above, so only the upper end is left; a sphere at both
  // limits has 257 x 257 = 66049 vertices.
  if (segments > 256 || rings > 256) {
    error = "mesh segments and rings: at most 256";
    return false;
  }

  // The shape with every size it is made from (defaults included) names it exactly.
  char key[320];
  // %a writes floats exactly in hexadecimal, so sizes that differ only in their last bit still get
  // different keys. Sizes the shape does not use are at their defaults here and cannot split equal
  // meshes.
  std::snprintf(key, sizeof key, "%s %a %a %a | %a %a %a | %a %a %a %a | %d %d", name.c_str(), size.x, size.y, size.z,
                offset.x, offset.y, offset.z, radius, height, topRadius, tube, segments, rings);
  out = SharedMesh(key, [&] {
    Mesh mesh;
    if (name == "box") mesh = MeshPrimitives::Box(size);
    if (name == "roundedBox") mesh = MeshPrimitives::RoundedBox(size, radius, segments);
    if (name == "cylinder") mesh = MeshPrimitives::Cylinder(radius, height, segments);
    if (name == "sphere") mesh = MeshPrimitives::Sphere(radius, segments, rings);
    if (name == "capsule") mesh = MeshPrimitives::Capsule(radius, height, segments, rings);
    if (name == "cone") mesh = MeshPrimitives::Cone(radius, topRadius, height, segments);
    if (name == "torus") mesh = MeshPrimitives::Torus(radius, tube, segments, rings);
    if (name == "dome") mesh = MeshPrimitives::Dome(radius, segments, rings);
    if (name == "disc") mesh = MeshPrimitives::Disc(radius, segments);
    // Moved before SharedMesh makes it const and hands it out; offset is part of the key, so
    // shifted and centred copies stay separate.
    if (offset != Vec3(0.0f)) mesh.Translate(offset);
    return mesh;
  });
  return true;
}

}  // namespace engine
