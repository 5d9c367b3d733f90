#pragma once

#include "engine/core/Math.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

class Camera;

// The sun's depth picture of what stands near the camera, for shadows on everything:
// a square depth texture compared in the shader (filtered), fitted each frame to a
// sphere around the nearest shadowDistance of the camera's view and moved in whole
// texels so the edges do not crawl as the camera drives.
class GlShadowMap {
 public:
  explicit GlShadowMap(int size);
  ~GlShadowMap();
  GlShadowMap(const GlShadowMap&) = delete;
  GlShadowMap& operator=(const GlShadowMap&) = delete;

  // Fits the light's view to the camera; returns clip-from-world of the light.
  const Mat4& Fit(const Camera& camera, Vec3 toLight, float shadowDistance);
  // Binds the map's framebuffer and viewport and clears it.
  void BeginPass() const;
  GLuint DepthTexture() const { return depth_; }
  int Size() const { return size_; }
  const Mat4& LightViewProjection() const { return lightViewProjection_; }

 private:
  int size_;
  GLuint framebuffer_ = 0;
  GLuint depth_ = 0;
  Mat4 lightViewProjection_{1.0f};
};

}  // namespace engine
