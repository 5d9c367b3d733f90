#pragma once

#include <memory>
#include <string>

#include "engine/content/ContentValue.h"
#include "engine/render/Mesh.h"

namespace engine {

// A mesh in content is a named primitive with its sizes, generated once at load time
// and shared by every copy of the template:
//   {"shape": "box", "size": [2, 0.5, 2], "offset": [0, -0.25, 0]}
//   {"shape": "roundedBox", "size": [1, 1, 1], "radius": 0.2, "segments": 4}
//   {"shape": "cylinder", "radius": 0.5, "height": 1, "segments": 24}
//   {"shape": "sphere", "radius": 0.5, "segments": 24, "rings": 12}
//   {"shape": "capsule", "radius": 0.3, "height": 1.6, "segments": 24, "rings": 12}
//   {"shape": "cone", "radius": 0.5, "topRadius": 0, "height": 1, "segments": 24}
//   {"shape": "torus", "radius": 0.5, "tube": 0.1, "segments": 24, "rings": 12}
//   {"shape": "dome", "radius": 0.5, "segments": 24, "rings": 12}
//   {"shape": "disc", "radius": 0.5, "segments": 24}
// "offset" (optional, any shape) moves the primitive off the object's origin.
template <>
struct ContentValue<std::shared_ptr<const Mesh>> {
  static bool Read(const Json& json, std::shared_ptr<const Mesh>& out, std::string& error);
};

}  // namespace engine
