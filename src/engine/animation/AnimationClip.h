#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// A keyframed animation of local transforms under an animator's object. Keys are
// linearly interpolated; a track's target is a path of child names from the animator's
// object ("" is the object itself, "Body/Head" a grandchild).
struct AnimationClip {
  enum class Property { Position, Rotation, Scale };  // rotation keys are Euler degrees

  struct Key {
    float time = 0.0f;
    Vec3 value{0.0f};
  };

  struct Track {
    std::string path;
    Property property = Property::Position;
    std::vector<Key> keys;  // in increasing time
  };

  std::string name;
  std::vector<Track> tracks;

  float Duration() const;
  static Vec3 Sample(const std::vector<Key>& keys, float time);
};

}  // namespace engine
