/*
 * Renders the scene's depth as seen from the sun into a square texture that shaders later compare
 * against. The constructor builds the texture and a framebuffer holding only depth; each frame Fit
 * computes the light's matrix from the camera and stores it, and BeginPass directs drawing into
 * the map. Fit draws nothing and BeginPass sets no matrix, so casters must be drawn with the
 * matrix of the latest Fit.
 */
#include "engine/render/gl/GlShadowMap.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/Engine.h"
#include "engine/render/Camera.h"

namespace engine {

GlShadowMap::GlShadowMap(int size) : size_(size) {
  glGenTextures(1, &depth_);
  glBindTexture(GL_TEXTURE_2D, depth_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size_, size_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Sampling yields the result of the depth test instead of the depth: lit where the fragment is
  // no farther from the light than the stored caster. With linear filtering the results of
  // neighbouring texels are blended, which softens the edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth_, 0);
  const GLenum none = GL_NONE;
  // There is no colour attachment, so colour output is switched off for this framebuffer.
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

GlShadowMap::~GlShadowMap() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteTextures(1, &depth_);
}

const Mat4& GlShadowMap::Fit(const Camera& camera, Vec3 toLight, float shadowDistance) {
  // The corners of the view between the near plane and the shadow distance.
  const ScreenSize& screen = Engine::Current().Screen();
  // A minimised window may report zero size; at least one pixel keeps the corners computable.
  const float w = static_cast<float>(std::max(screen.width, 1)), h = static_cast<float>(std::max(screen.height, 1));
  const float farDepth = std::min(camera.FarClip(), camera.NearClip() + shadowDistance);
  Vec3 corners[8];
  int n = 0;
  for (float depth : {camera.NearClip(), farDepth})
    for (Vec2 s : {Vec2(0, 0), Vec2(w, 0), Vec2(0, h), Vec2(w, h)})
      corners[n++] = camera.ScreenToWorldPoint(Vec3(s, depth));
  Vec3 centre(0.0f);
  for (const Vec3& c : corners) centre += c / 8.0f;
  float radius = 1.0f;
  for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
  // A sphere keeps its size as the camera turns, and rounding up hides small float differences, so
  // the texel size below stays steady.
  radius = std::ceil(radius);

  // Within about 8 degrees of vertical the usual up vector is nearly parallel to the light, and
  // lookAt would degenerate.
  const Vec3 up = std::abs(toLight.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
  Mat4 view = glm::lookAt(Vec3(0.0f), -toLight, up);
  // Whole texels only, so a moving camera does not make the shadow edges shimmer.
  const float texel = 2.0f * radius / static_cast<float>(size_);
  Vec3 lightCentre = Vec3(view * Vec4(centre, 1.0f));
  // With radius 64 and size 2048 a texel is 0.0625 units, so x = 10.1 becomes 161 texels, 10.0625.
  lightCentre.x = std::floor(lightCentre.x / texel) * texel;
  lightCentre.y = std::floor(lightCentre.y / texel) * texel;
  // Casters behind the view (towards the sun) still reach into it: the depth range
  // runs well past the sphere on the sun's side.
  const Mat4 projection = glm::ortho(lightCentre.x - radius, lightCentre.x + radius, lightCentre.y - radius,
                                     lightCentre.y + radius, -lightCentre.z - radius * 3.0f, -lightCentre.z + radius);
  lightViewProjection_ = projection * view;
  return lightViewProjection_;
}

void GlShadowMap::BeginPass() const {
  // The caller must bind its own framebuffer and viewport again after the pass.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glViewport(0, 0, size_, size_);
  glClear(GL_DEPTH_BUFFER_BIT);
}

}  // namespace engine
