#include "engine/render/Sky.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/content/ComponentFields.h"

namespace engine {

void Sky::Awake() {
  // Fog distances that make no sense are kept sane rather than refused: the fog starts
  // in front of the camera and ends past its start.
  SkyLook shown{zenith, horizon, fogStart, fogEnd};
  if (!std::isfinite(shown.fogStart) || shown.fogStart < 0.0f) shown.fogStart = 0.0f;
  if (!std::isfinite(shown.fogEnd) || shown.fogEnd < shown.fogStart + 1.0f) shown.fogEnd = shown.fogStart + 1.0f;
  Engine::Current().SetSky(shown);
}

void Sky::DescribeFields(ComponentFields<Sky>& fields) {
  fields.Field("zenith", &Sky::zenith);
  fields.Field("horizon", &Sky::horizon);
  fields.Field("fogStart", &Sky::fogStart);
  fields.Field("fogEnd", &Sky::fogEnd);
}

}  // namespace engine
