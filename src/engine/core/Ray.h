#pragma once

#include "engine/core/Math.h"

namespace engine {

// A half-line: camera rays through a screen point, physics ray casts.
struct Ray {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
