#pragma once

#include <memory>
#include <string>

#include "engine/content/ContentValue.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

// What a mesh is drawn with besides its renderer's colour: an optional texture (times
// the colour), the texture's scale-and-translate ("_BaseMap_ST": x, y tiling; z, w
// offset) and whether light falls on it. One material is shared by every copy of a
// template; a renderer changes its own look through a property block instead.
//
// Texture coordinates come from the mesh's local position, projected along the axis
// its normal is closest to (top faces take x and z), so procedural shapes need no UVs.
struct Material {
  std::shared_ptr<const Texture> texture;
  Vec4 baseMapST{1.0f, 1.0f, 0.0f, 0.0f};
  // Unlit surfaces (glows, lamps) show their colour as it is, untouched by light and fog.
  bool unlit = false;
  // Drawn after everything else without the depth test, so nothing in front hides it:
  // a marker the player must always see (the cell being filled under the machine).
  // It casts no shadow.
  bool onTop = false;
};

// In content, on a MeshRenderer:
//   "material": {"texture": {"stripes": ["#ffffff", "#d9302c"], "count": 4},
//                "tiling": [1, 1], "offset": [0, 0], "unlit": false, "onTop": false}
// Textures: {"palette": [colours]}, {"stripes": [a, b], "count": n},
// {"checker": [a, b], "count": n}, {"gradient": [colours]}.
template <>
struct ContentValue<std::shared_ptr<const Material>> {
  static bool Read(const Json& json, std::shared_ptr<const Material>& out, std::string& error);
};

}  // namespace engine
