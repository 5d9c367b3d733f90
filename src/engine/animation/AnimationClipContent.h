#pragma once

#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/content/ContentValue.h"

namespace engine {

// An animator's clips in content, one object per clip:
//   {"name": "Count", "tracks": [
//     {"path": "Text", "property": "scale", "keys": [[0, [0, 0, 0]], [0.3, [1, 1, 1]]]}]}
// name is the trigger that plays the clip; path is the target's child names from the
// animator's object ("" for the object itself); property is "position", "rotation"
// (Euler degrees) or "scale"; keys are [time in seconds, [x, y, z]], times from 0 on,
// never decreasing.
template <>
struct ContentValue<std::vector<AnimationClip>> {
  static bool Read(const Json& json, std::vector<AnimationClip>& out, std::string& error);
};

}  // namespace engine
