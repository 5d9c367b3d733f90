#pragma once

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

// The look of the world around the game: one sun with soft sky light, the sky's
// gradient (which the fog fades into towards the horizon) and the shadows. Colours are
// as authored (sRGB); light strengths are linear.
struct SceneLighting {
  Vec3 toLight = glm::normalize(Vec3(0.45f, 1.0f, -0.55f));
  Vec3 lightColor{1.0f, 0.95f, 0.86f};
  Vec3 skyAmbient{0.50f, 0.56f, 0.68f};
  Vec3 groundAmbient{0.30f, 0.27f, 0.25f};
  Color zenith{0.36f, 0.64f, 0.92f, 1.0f};
  Color horizon{0.84f, 0.92f, 0.97f, 1.0f};
  // Fog from nothing at fogStart to the horizon's colour at fogEnd (world units from the camera).
  float fogStart = 70.0f;
  float fogEnd = 190.0f;
  bool shadows = true;
  float shadowStrength = 0.6f;
  int shadowMapSize = 1024;
  // How far from the camera shadows reach; the map covers that much of the view.
  float shadowDistance = 55.0f;
};

}  // namespace engine
