/*
 * Reads materials and their textures from JSON and hands out one shared object for equal
 * descriptions. Read checks each key and fills a new material, with ReadTexture making the picture
 * from colour lists, and SharedMaterial then swaps it for an existing one if the same text is
 * still in use. Unknown keys and bad values fail with a message, leaving the caller's material as
 * it was.
 */
#include "engine/render/Material.h"

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>
#include <vector>

namespace engine {

namespace {

// Accepts from least to most colours. On a bad entry it returns false with out partly filled, so
// callers use out only on success.
bool ReadColors(const Json& json, std::vector<Color>& out, std::size_t least, std::size_t most) {
  if (!json.is_array() || json.size() < least || json.size() > most) return false;
  out.clear();
  for (const Json& item : json) {
    Color c;
    if (!ContentValue<Color>::Read(item, c)) return false;
    out.push_back(c);
  }
  return true;
}

bool ReadTexture(const Json& json, std::shared_ptr<const Texture>& out, std::string& error) {
  const char* kForms =
      "expected a texture {\"palette\": [colours]}, {\"stripes\": [a, b], \"count\": n}, "
      "{\"checker\": [a, b], \"count\": n} or {\"gradient\": [colours]}";
  if (!json.is_object()) {
    error = kForms;
    return false;
  }
  // Read ahead of the loop because stripes and checker need it, wherever the key stands in the
  // object.
  int count = 4;
  if (json.contains("count")) {
    if (!ContentValue<std::int32_t>::Read(json["count"], count) || count < 1 || count > 256) {
      error = "texture count: expected an integer from 1 to 256";
      return false;
    }
  }
  std::vector<Color> colors;
  for (const auto& [key, value] : json.items()) {
    if (key == "count") continue;
    if (key == "palette" || key == "gradient") {
      if (!ReadColors(value, colors, 1, 256)) {
        error = "texture " + key + ": expected an array of 1 to 256 colours";
        return false;
      }
      out = std::make_shared<Texture>(key == "palette" ? Texture::Palette(colors) : Texture::Gradient(colors));
    } else if (key == "stripes" || key == "checker") {
      if (!ReadColors(value, colors, 2, 2)) {
        error = "texture " + key + ": expected two colours";
        return false;
      }
      out = std::make_shared<Texture>(key == "stripes" ? Texture::Stripes(colors[0], colors[1], count)
                                                       : Texture::Checker(colors[0], colors[1], count));
    } else {
      error = std::string("a texture has no '") + key + "' (" + kForms + ")";
      return false;
    }
  }
  // Reached by an empty object, or by one that gives a count and no colours.
  if (!out) {
    error = kForms;
    return false;
  }
  return true;
}

// Renderers whose content describes the same material share one: their meshes then
// batch together. Described by the material's text with its keys sorted; kept only
// while someone holds it.
std::shared_ptr<const Material> SharedMaterial(const Json& json, std::shared_ptr<const Material> made) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<const Material>> made_materials;
  // Parsing into nlohmann::json sorts the keys, so {"unlit": true, "onTop": false} and its reverse
  // give one key. Only the text counts: {} and {"unlit": false} describe equal materials yet get
  // two entries.
  const std::string key = nlohmann::json::parse(json.dump()).dump();
  // Looking up and adding happen under one lock, so two threads with the same text end up with the
  // same material.
  const std::lock_guard lock(mutex);
  if (auto found = made_materials.find(key); found != made_materials.end())
    if (std::shared_ptr<const Material> material = found->second.lock()) return material;
  // Entries whose material is gone are dropped whenever a new one is added, which keeps the map
  // from growing with every material ever read.
  std::erase_if(made_materials, [](const auto& entry) { return entry.second.expired(); });
  made_materials[key] = made;
  return made;
}

}  // namespace

bool ContentValue<std::shared_ptr<const Material>>::Read(const Json& json, std::shared_ptr<const Material>& out,
                                                         std::string& error) {
  if (!json.is_object()) {
    error =
        "expected a material {\"texture\": ..., \"tiling\": [x, y], \"offset\": [x, y], \"unlit\": false, "
        "\"onTop\": false}";
    return false;
  }
  auto material = std::make_shared<Material>();
  for (const auto& [key, value] : json.items()) {
    if (key == "texture") {
      std::shared_ptr<const Texture> texture;
      if (!ReadTexture(value, texture, error)) return false;
      material->texture = std::move(texture);
    } else if (key == "tiling" || key == "offset") {
      Vec2 v;
      if (!ContentValue<Vec2>::Read(value, v)) {
        error = "material " + key + ": expected [x, y]";
        return false;
      }
      // One vector holds both: tiling in x and y, offset in z and w.
      if (key == "tiling") {
        material->baseMapST.x = v.x;
        material->baseMapST.y = v.y;
      } else {
        material->baseMapST.z = v.x;
        material->baseMapST.w = v.y;
      }
    } else if (key == "unlit") {
      if (!ContentValue<bool>::Read(value, material->unlit)) {
        error = "material unlit: expected true or false";
        return false;
      }
    } else if (key == "onTop") {
      if (!ContentValue<bool>::Read(value, material->onTop)) {
        error = "material onTop: expected true or false";
        return false;
      }
    } else {
      error = "a material has no '" + key + "' (texture, tiling, offset, unlit, onTop)";
      return false;
    }
  }
  // Sharing comes last, so a description that failed never enters the map.
  out = SharedMaterial(json, std::move(material));
  return true;
}

}  // namespace engine
