#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/GlyphAtlasData.h"
#include "engine/render/gl/GlOffscreenTarget.h"
#include "engine/render/gl/GlShaders.h"
#include "engine/render/gl/GlShadowMap.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

void SetVec3(GLint location, Vec3 v) { glUniform3f(location, v.x, v.y, v.z); }
void SetColor(GLint location, Color c) { glUniform3f(location, c.r, c.g, c.b); }
void SetMat4(GLint location, const Mat4& m) { glUniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m)); }

// Points an instanced vec4 attribute (or the four columns of a matrix) into the bound
// array buffer.
void InstanceAttribute(GLuint location, GLint components, GLsizei stride, GLintptr offset) {
  glEnableVertexAttribArray(location);
  glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  glVertexAttribDivisor(location, 1);
}

// The colour pass draws a look from the atlas, in a shared draw, unless that would
// shade more than this many corners beyond its own indexed draw: an indexed draw
// shades each corner its triangles share once, the atlas every corner of each copy's
// slot (three a triangle, the slot rounded up to its size class). So the road's
// hundreds of blocks keep draws of their own, and a few parts, or many of a small
// mesh, go together: a draw call is worth about this much vertex work.
constexpr double kOwnDrawCorners = 12000.0;

double AtlasExtraCorners(std::size_t copies, std::uint32_t slotTriangles, std::size_t meshCorners) {
  return static_cast<double>(copies) * (3.0 * slotTriangles - static_cast<double>(meshCorners));
}

bool AnyTranslucent(const DrawBatch& batch) {
  return std::any_of(batch.instances.begin(), batch.instances.end(),
                     [](const MeshInstance& instance) { return instance.color.w < 0.999f; });
}

}  // namespace

GlRenderer::GlRenderer() = default;

GlRenderer::~GlRenderer() {
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &quadCorners_);
  glDeleteBuffers(1, &quadInstances_);
  glDeleteVertexArrays(1, &quadVertexArray_);
  glDeleteVertexArrays(1, &emptyVertexArray_);
  glDeleteVertexArrays(1, &atlasVertexArray_);
  glDeleteTextures(1, &atlas_);
}

bool GlRenderer::Init(std::string& error) {
  const std::string meshVertex = std::string(GlShaders::kMeshVertexCommon) + GlShaders::kMeshVertex;
  const std::string atlasVertex =
      std::string(GlShaders::kMeshVertexCommon) + GlShaders::kAtlasCorners + GlShaders::kAtlasMeshVertex;
  const std::string atlasShadowVertex =
      std::string("#version 300 es\n") + GlShaders::kAtlasCorners + GlShaders::kAtlasShadowVertex;
  // All six are started before any is waited for, so they compile together.
  meshProgram_.Start(meshVertex.c_str(), GlShaders::kMeshFragment);
  atlasProgram_.Start(atlasVertex.c_str(), GlShaders::kMeshFragment);
  shadowProgram_.Start(GlShaders::kShadowVertex, GlShaders::kShadowFragment);
  atlasShadowProgram_.Start(atlasShadowVertex.c_str(), GlShaders::kShadowFragment);
  skyProgram_.Start(GlShaders::kSkyVertex, GlShaders::kSkyFragment);
  quadProgram_.Start(GlShaders::kQuadVertex, GlShaders::kQuadFragment);
  for (GlProgram* program :
       {&meshProgram_, &atlasProgram_, &shadowProgram_, &atlasShadowProgram_, &skyProgram_, &quadProgram_})
    if (!program->Finish(error)) return false;
  textures_ = std::make_unique<GlTextureCache>();
  shadowMap_ = std::make_unique<GlShadowMap>(std::clamp(base_.shadowMapSize, 256, 4096));

  glGenBuffers(1, &instanceBuffer_);
  glGenVertexArrays(1, &emptyVertexArray_);

  // Atlas draws read their corners from the atlas: only per-instance attributes.
  glGenVertexArrays(1, &atlasVertexArray_);
  glBindVertexArray(atlasVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  constexpr GLsizei atlasStride = sizeof(AtlasInstance);
  for (GLuint column = 0; column < 4; ++column) InstanceAttribute(2 + column, 4, atlasStride, column * sizeof(Vec4));
  InstanceAttribute(6, 4, atlasStride, offsetof(MeshInstance, color));
  InstanceAttribute(7, 4, atlasStride, offsetof(MeshInstance, textureST));
  InstanceAttribute(9, 4, atlasStride, offsetof(AtlasInstance, shape));
  glBindVertexArray(0);

  // The unit quad every overlay element, glyph and particle is drawn from.
  const float corners[] = {0, 0, 1, 0, 0, 1, 1, 1};
  glGenVertexArrays(1, &quadVertexArray_);
  glBindVertexArray(quadVertexArray_);
  glGenBuffers(1, &quadCorners_);
  glBindBuffer(GL_ARRAY_BUFFER, quadCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &quadInstances_);
  glBindBuffer(GL_ARRAY_BUFFER, quadInstances_);
  constexpr GLsizei stride = sizeof(QuadInstance);
  InstanceAttribute(1, 3, stride, offsetof(QuadInstance, origin));
  InstanceAttribute(2, 3, stride, offsetof(QuadInstance, axisX));
  InstanceAttribute(3, 3, stride, offsetof(QuadInstance, axisY));
  InstanceAttribute(4, 4, stride, offsetof(QuadInstance, size));
  InstanceAttribute(5, 4, stride, offsetof(QuadInstance, color));
  InstanceAttribute(6, 4, stride, offsetof(QuadInstance, uv));
  glBindVertexArray(0);

  glGenTextures(1, &atlas_);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, glyph_atlas_data::kWidth, glyph_atlas_data::kHeight, 0, GL_RED,
               GL_UNSIGNED_BYTE, glyph_atlas_data::kPixels);
  // No mipmaps: the quad shader samples a distant glyph several times over the pixel
  // instead (an averaged distance field would wear thin strokes away).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

void GlRenderer::Resize(int width, int height, float devicePixelRatio) {
  ScreenSize& screen = Engine::Current().Screen();
  screen.width = std::max(width, 0);
  screen.height = std::max(height, 0);
  screen.devicePixelRatio = devicePixelRatio > 0.0f && std::isfinite(devicePixelRatio) ? devicePixelRatio : 1.0f;
}

void GlRenderer::Step(float) { DrawFrame(); }

void GlRenderer::Count(int instances, std::int64_t triangles, std::int64_t vertices) {
  ++frame_.drawCalls;
  frame_.instances += instances;
  frame_.triangles += triangles;
  frame_.vertices += vertices;
}

void GlRenderer::DrawFrame() {
  frame_ = RenderStats{};
  quadCursor_ = 0;
  // The surface is the engine's screen, which the shell's resizes keep up to date.
  Engine& engine = Engine::Current();
  lighting_ = base_;
  if (const std::optional<SkyLook>& sky = engine.Sky()) {
    lighting_.zenith = sky->zenith;
    lighting_.horizon = sky->horizon;
    lighting_.fogStart = sky->fogStart;
    lighting_.fogEnd = sky->fogEnd;
  }
  width_ = engine.Screen().width;
  height_ = engine.Screen().height;
  if (width_ <= 1 || height_ <= 1) {  // minimised: nothing to see
    last_ = frame_;
    return;
  }
  const Scene& scene = engine.GetScene();
  Camera* camera = Camera::Main();

  shadowsDrawn_ = false;
  if (camera != nullptr) {
    // Past the fog's end everything has the horizon's colour, as the sky behind it has:
    // nothing there needs drawing.
    const float farthest = std::min(camera->FarClip(), std::max(lighting_.fogEnd, camera->NearClip() * 2.0f));
    const Mat4 projection = camera->IsOrthographic()
                                ? camera->ProjectionMatrix()
                                : glm::perspectiveLH_NO(glm::radians(camera->FieldOfView()), camera->Aspect(),
                                                        camera->NearClip(), farthest);
    const auto walkStart = std::chrono::steady_clock::now();
    const Frustum view(projection * camera->RenderViewMatrix());
    if (lighting_.shadows && lighting_.shadowStrength > 0.0f) {
      // The shadow map sees only what stands in its own box around the near view.
      const Mat4& light = shadowMap_->Fit(*camera, glm::normalize(lighting_.toLight), lighting_.shadowDistance);
      const Frustum shadowView(light);
      drawList_.Build(scene, view, &shadowView);
      shadowsDrawn_ = true;
    } else {
      drawList_.Build(scene, view, nullptr);
    }
    submitSeconds_ = std::chrono::duration<double>(std::chrono::steady_clock::now() - walkStart).count();
    Upload();
    if (shadowsDrawn_) DrawShadowPass();
  }
  GLuint drawInto = target_;
  if (samples_ > 0) {
    if (!multisampled_ || multisampled_->Width() != width_ || multisampled_->Height() != height_) {
      // The samples resolve into the target by a blit, which needs the same colour
      // format on both sides: a canvas made without alpha has an RGB8 buffer.
      glBindFramebuffer(GL_FRAMEBUFFER, target_);
      GLint alphaBits = 8;
      glGetIntegerv(GL_ALPHA_BITS, &alphaBits);
      multisampled_ = std::make_unique<GlOffscreenTarget>(width_, height_, samples_, alphaBits > 0);
    }
    drawInto = multisampled_->DrawFramebuffer();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, drawInto);
  glViewport(0, 0, width_, height_);
  glDepthMask(GL_TRUE);
  glClearColor(lighting_.horizon.r, lighting_.horizon.g, lighting_.horizon.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (camera != nullptr) {
    DrawSky(*camera);
    // Meshes wind counter-clockwise seen from outside; through the game's cameras
    // (+z forward, +y up) that is clockwise on screen.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    DrawMeshes(*camera, MeshPass::opaque);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawMeshes(*camera, MeshPass::translucent);

    glDisable(GL_CULL_FACE);
    const Transform& eye = camera->GetTransform();
    billboards_.Begin(eye.Right(), eye.Up());
    billboards_.AddParticleSystems(scene);
    billboards_.AddTextMeshes(scene);
    for (const ParticleFeed& feed : particleFeeds_) feed(billboards_);
    DrawQuads(billboards_.Quads(), camera->ProjectionMatrix() * camera->RenderViewMatrix(), true);

    // Last of the 3D scene, through whatever stands in front.
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    DrawMeshes(*camera, MeshPass::onTop);
    glDisable(GL_CULL_FACE);
  }

  // The overlay in screen pixels, origin bottom-left, over everything.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (drawOverlay_) {
    overlay_.Build(scene);
    DrawQuads(overlay_.Quads(), glm::ortho(0.0f, static_cast<float>(width_), 0.0f, static_cast<float>(height_)), false);
  }

  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  if (drawInto != target_) {
    // Resolves the samples into the target.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, drawInto);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target_);
  }
  meshes_.Collect();
  meshAtlas_.Collect();
  textures_->Collect();
  last_ = frame_;
  maximum_.KeepMaximum(frame_);
}

void GlRenderer::DrawSky(const Camera& camera) {
  const Transform& eye = camera.GetTransform();
  const float halfHeight = camera.IsOrthographic() ? 1e-3f : std::tan(glm::radians(camera.FieldOfView()) * 0.5f);
  skyProgram_.Use();
  SetVec3(skyProgram_.Uniform("uForward"), eye.Forward());
  SetVec3(skyProgram_.Uniform("uRight"), eye.Right() * halfHeight * camera.Aspect());
  SetVec3(skyProgram_.Uniform("uUp"), eye.Up() * halfHeight);
  SetColor(skyProgram_.Uniform("uHorizon"), lighting_.horizon);
  SetColor(skyProgram_.Uniform("uZenith"), lighting_.zenith);
  SetColor(skyProgram_.Uniform("uGround"), lighting_.horizon);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(emptyVertexArray_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glDepthMask(GL_TRUE);
  Count(1, 1, 3);
}

// Which batches go through the atlas this frame, grouped into size-class draws: the
// still meshes that fit it, in the colour pass when they are opaque and have few
// copies, and in the shadow pass always (its corners cost little: position only).
void GlRenderer::PlanAtlasDraws() {
  const auto& batches = drawList_.Batches();
  const std::size_t n = batches.size();
  passOf_.assign(n, MeshPass::opaque);
  places_.assign(n, std::nullopt);
  // Finding a new mesh can move the others (the atlas grew): then every place is found
  // again, which moves nothing more.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const std::uint64_t layout = meshAtlas_.Layout();
    for (std::size_t i = 0; i < n; ++i) {
      const DrawBatch& batch = batches[i];
      if (batch.deforming || (batch.instances.empty() && batch.shadowInstances.empty())) continue;
      places_[i] = meshAtlas_.Find(batch.mesh);
    }
    if (meshAtlas_.Layout() == layout) break;
  }
  colourInAtlas_.assign(n, 0);
  shadowInAtlas_.assign(n, 0);
  colourDraws_.Clear();
  shadowDraws_.Clear();
  for (std::size_t i = 0; i < n; ++i) {
    const DrawBatch& batch = batches[i];
    if (batch.instances.empty() && batch.shadowInstances.empty()) continue;
    passOf_[i] =
        batch.material->onTop ? MeshPass::onTop : (AnyTranslucent(batch) ? MeshPass::translucent : MeshPass::opaque);
    if (!places_[i]) continue;
    const auto at = static_cast<std::uint32_t>(i);
    if (!batch.instances.empty() && passOf_[i] == MeshPass::opaque &&
        AtlasExtraCorners(batch.instances.size(), colourDraws_.ClassOf(places_[i]->triangles),
                          batch.mesh->Vertices().size()) <= kOwnDrawCorners) {
      colourInAtlas_[i] = 1;
      colourDraws_.Add({batch.material->texture.get(), places_[i]->triangles, at});
    }
    if (!batch.shadowInstances.empty()) {
      shadowInAtlas_[i] = 1;
      shadowDraws_.Add({nullptr, places_[i]->triangles, at});
    }
  }
  colourDraws_.Plan();
  shadowDraws_.Plan();
}

void GlRenderer::StageAtlasDraws(const SizeClassDraws& draws, bool shadows, std::vector<GLintptr>& offsets) {
  const auto& batches = drawList_.Batches();
  offsets.clear();
  for (const SizeClassDraws::Draw& draw : draws.Draws()) {
    offsets.push_back(static_cast<GLintptr>(atlasStaging_.size() * sizeof(AtlasInstance)));
    for (std::uint32_t k = draw.firstItem; k < draw.firstItem + draw.itemCount; ++k) {
      const std::uint32_t i = draws.Items()[k].batch;
      const DrawBatch& batch = batches[i];
      const Vec4 shape(static_cast<float>(places_[i]->firstCorner), static_cast<float>(places_[i]->triangles),
                       !shadows && batch.material->unlit ? 1.0f : 0.0f, 0.0f);
      for (const MeshInstance& instance : shadows ? batch.shadowInstances : batch.instances)
        atlasStaging_.push_back({instance, shape});
    }
  }
}

// Every instance of the frame in one buffer that only ever grows, one upload a frame:
// the batches drawn on their own (the camera's list, then the shadow map's), then the
// atlas draws (the camera's, then the shadow map's), each list at its own offset.
void GlRenderer::Upload() {
  PlanAtlasDraws();
  staging_.clear();
  batchOffsets_.clear();
  shadowOffsets_.clear();
  const auto& batches = drawList_.Batches();
  // Still looks drawn on their own keep their colour instances on the GPU; the rest is
  // sent every frame.
  residentColour_.assign(batches.size(), 0);
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const DrawBatch& batch = batches[i];
    residentColour_[i] = !colourInAtlas_[i] && !batch.deforming && !batch.instances.empty();
    batchOffsets_.push_back(static_cast<GLintptr>(staging_.size() * sizeof(MeshInstance)));
    if (!colourInAtlas_[i] && !residentColour_[i])
      staging_.insert(staging_.end(), batch.instances.begin(), batch.instances.end());
  }
  resident_.Update(batches, residentColour_, batchOffsets_);
  for (std::size_t i = 0; i < batches.size(); ++i) {
    shadowOffsets_.push_back(static_cast<GLintptr>(staging_.size() * sizeof(MeshInstance)));
    if (!shadowInAtlas_[i])
      staging_.insert(staging_.end(), batches[i].shadowInstances.begin(), batches[i].shadowInstances.end());
  }
  atlasStaging_.clear();
  StageAtlasDraws(colourDraws_, false, colourDrawOffsets_);
  StageAtlasDraws(shadowDraws_, true, shadowDrawOffsets_);
  const auto ownBytes = static_cast<GLsizeiptr>(staging_.size() * sizeof(MeshInstance));
  const auto atlasBytes = static_cast<GLsizeiptr>(atlasStaging_.size() * sizeof(AtlasInstance));
  for (GLintptr& offset : colourDrawOffsets_) offset += ownBytes;
  for (GLintptr& offset : shadowDrawOffsets_) offset += ownBytes;
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const GLsizeiptr bytes = ownBytes + atlasBytes;
  if (bytes > instanceCapacity_) {
    instanceCapacity_ = std::max<GLsizeiptr>(bytes + bytes / 2, 64 * 1024);
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity_, nullptr, GL_DYNAMIC_DRAW);
    ++GlBufferAllocations();
  }
  if (ownBytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, ownBytes, staging_.data());
  if (atlasBytes > 0) glBufferSubData(GL_ARRAY_BUFFER, ownBytes, atlasBytes, atlasStaging_.data());
  sentInstanceBytes_ = static_cast<std::size_t>(bytes) + resident_.SentBytes();
}

// The GPU copy of a batch's mesh: uploaded once, or streamed once a frame for a
// deforming one.
const GlMesh& GlRenderer::MeshOf(const DrawBatch& batch) {
  return batch.deforming ? meshes_.Stream(batch.mesh.get(), *batch.mesh) : meshes_.Get(batch.mesh);
}

namespace {
// Points the instance attributes every look reads (the model matrix's four columns, the
// colour, the texture's scale and offset) at records of `stride` bytes from `offset`,
// each starting with a MeshInstance. Returns the pointer setter for what follows.
auto PointInstanceAttributes(GLuint buffer, GLintptr offset, GLsizei stride) {
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  auto point = [offset, stride](GLuint location, std::size_t at) {
    glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offset + static_cast<GLintptr>(at)));
  };
  for (GLuint column = 0; column < 4; ++column) point(2 + column, column * sizeof(Vec4));
  point(6, offsetof(MeshInstance, color));
  point(7, offsetof(MeshInstance, textureST));
  return point;
}
}  // namespace

// The mesh's vertex array has the instance attributes enabled and stepped per instance
// already (GlMeshCache): only where they read changes from batch to batch.
void GlRenderer::BindInstances(GLuint buffer, GLintptr offset) {
  PointInstanceAttributes(buffer, offset, sizeof(MeshInstance));
}

// An atlas draw's records add the shape: where its mesh lies in the atlas.
void GlRenderer::BindAtlasInstances(GLuint buffer, GLintptr offset) {
  static_assert(offsetof(AtlasInstance, instance) == 0, "an atlas record starts with the mesh instance");
  const auto point = PointInstanceAttributes(buffer, offset, sizeof(AtlasInstance));
  point(9, offsetof(AtlasInstance, shape));
}

void GlRenderer::DrawShadowPass() {
  shadowMap_->BeginPass();
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  shadowProgram_.Use();
  SetMat4(shadowProgram_.Uniform("uLightViewProjection"), shadowMap_->LightViewProjection());
  const auto& batches = drawList_.Batches();
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const DrawBatch& batch = batches[i];
    if (batch.shadowInstances.empty() || shadowInAtlas_[i]) continue;
    const GlMesh& mesh = MeshOf(batch);
    glBindVertexArray(mesh.vertexArray);
    BindInstances(instanceBuffer_, shadowOffsets_[i]);
    const auto count = static_cast<GLsizei>(batch.shadowInstances.size());
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
    Count(count, static_cast<std::int64_t>(batch.mesh->TriangleCount()) * count,
          static_cast<std::int64_t>(batch.mesh->Vertices().size()) * count);
  }
  if (shadowDraws_.Draws().empty()) return;
  atlasShadowProgram_.Use();
  SetMat4(atlasShadowProgram_.Uniform("uLightViewProjection"), shadowMap_->LightViewProjection());
  glUniform1i(atlasShadowProgram_.Uniform("uCorners"), 2);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, meshAtlas_.Texture());
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(atlasVertexArray_);
  for (std::size_t d = 0; d < shadowDraws_.Draws().size(); ++d) {
    const SizeClassDraws::Draw& draw = shadowDraws_.Draws()[d];
    BindAtlasInstances(instanceBuffer_, shadowDrawOffsets_[d]);
    int count = 0;
    std::int64_t triangles = 0;
    for (std::uint32_t k = draw.firstItem; k < draw.firstItem + draw.itemCount; ++k) {
      const std::uint32_t i = shadowDraws_.Items()[k].batch;
      const auto copies = static_cast<int>(batches[i].shadowInstances.size());
      count += copies;
      triangles += static_cast<std::int64_t>(places_[i]->triangles) * copies;
    }
    glDrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(draw.slotTriangles * 3), count);
    Count(count, triangles, static_cast<std::int64_t>(draw.slotTriangles) * 3 * count);
  }
}

void GlRenderer::SetSceneUniforms(const GlProgram& program, const Camera& camera) {
  program.Use();
  SetMat4(program.Uniform("uViewProjection"), camera.ProjectionMatrix() * camera.RenderViewMatrix());
  SetMat4(program.Uniform("uLightViewProjection"), shadowMap_->LightViewProjection());
  SetVec3(program.Uniform("uToLight"), glm::normalize(lighting_.toLight));
  SetVec3(program.Uniform("uLightColor"), lighting_.lightColor);
  SetVec3(program.Uniform("uSkyAmbient"), lighting_.skyAmbient);
  SetVec3(program.Uniform("uGroundAmbient"), lighting_.groundAmbient);
  SetVec3(program.Uniform("uCameraPosition"), camera.GetTransform().Position());
  SetColor(program.Uniform("uFogColor"), lighting_.horizon);
  glUniform2f(program.Uniform("uFogRange"), lighting_.fogStart, std::max(lighting_.fogEnd, lighting_.fogStart + 1.0f));
  glUniform3f(program.Uniform("uHollow"), lighting_.groundHeight, std::max(lighting_.hollowDepth, 1e-3f),
              std::clamp(lighting_.hollowShade, 0.0f, 1.0f));
  glUniform1f(program.Uniform("uShadowStrength"), shadowsDrawn_ ? lighting_.shadowStrength : 0.0f);
  glUniform1f(program.Uniform("uShadowTexel"), 1.0f / static_cast<float>(shadowMap_->Size()));
  glUniform1i(program.Uniform("uTexture"), 0);
  glUniform1i(program.Uniform("uShadowMap"), 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadowMap_->DepthTexture());
  glActiveTexture(GL_TEXTURE0);
}

void GlRenderer::DrawMeshes(const Camera& camera, MeshPass pass) {
  SetSceneUniforms(meshProgram_, camera);
  const GLint unlit = meshProgram_.Uniform("uUnlit");
  const auto& batches = drawList_.Batches();
  for (std::size_t i = 0; i < batches.size(); ++i) {
    const DrawBatch& batch = batches[i];
    if (batch.instances.empty() || colourInAtlas_[i] || passOf_[i] != pass) continue;
    const GlMesh& mesh = MeshOf(batch);
    glBindTexture(GL_TEXTURE_2D, textures_->Get(batch.material->texture));
    glUniform1f(unlit, batch.material->unlit ? 1.0f : 0.0f);
    glBindVertexArray(mesh.vertexArray);
    BindInstances(residentColour_[i] ? resident_.Buffer() : instanceBuffer_, batchOffsets_[i]);
    const auto count = static_cast<GLsizei>(batch.instances.size());
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr, count);
    Count(count, static_cast<std::int64_t>(batch.mesh->TriangleCount()) * count,
          static_cast<std::int64_t>(batch.mesh->Vertices().size()) * count);
  }
  if (pass == MeshPass::opaque) DrawAtlasMeshes(camera);
}

void GlRenderer::DrawAtlasMeshes(const Camera& camera) {
  if (colourDraws_.Draws().empty()) return;
  SetSceneUniforms(atlasProgram_, camera);
  glUniform1i(atlasProgram_.Uniform("uCorners"), 2);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, meshAtlas_.Texture());
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(atlasVertexArray_);
  const auto& batches = drawList_.Batches();
  for (std::size_t d = 0; d < colourDraws_.Draws().size(); ++d) {
    const SizeClassDraws::Draw& draw = colourDraws_.Draws()[d];
    const auto& items = colourDraws_.Items();
    glBindTexture(GL_TEXTURE_2D, textures_->Get(batches[items[draw.firstItem].batch].material->texture));
    BindAtlasInstances(instanceBuffer_, colourDrawOffsets_[d]);
    int count = 0;
    std::int64_t triangles = 0;
    for (std::uint32_t k = draw.firstItem; k < draw.firstItem + draw.itemCount; ++k) {
      const std::uint32_t i = items[k].batch;
      const auto copies = static_cast<int>(batches[i].instances.size());
      count += copies;
      triangles += static_cast<std::int64_t>(places_[i]->triangles) * copies;
    }
    glDrawArraysInstanced(GL_TRIANGLES, 0, static_cast<GLsizei>(draw.slotTriangles * 3), count);
    Count(count, triangles, static_cast<std::int64_t>(draw.slotTriangles) * 3 * count);
  }
}

void GlRenderer::DrawQuads(const std::vector<QuadInstance>& quads, const Mat4& viewProjection, bool depthTest) {
  if (quads.empty()) return;
  if (depthTest) glEnable(GL_DEPTH_TEST);
  quadProgram_.Use();
  SetMat4(quadProgram_.Uniform("uViewProjection"), viewProjection);
  glUniform1i(quadProgram_.Uniform("uAtlas"), 0);
  glUniform1f(quadProgram_.Uniform("uAtlasEdge"), glyph_atlas_data::kOnEdge);
  glUniform1f(quadProgram_.Uniform("uAtlasSlope"), glyph_atlas_data::kPixelsPerUnit);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_);
  glBindVertexArray(quadVertexArray_);
  glBindBuffer(GL_ARRAY_BUFFER, quadInstances_);
  // The frame's quad lists follow each other in a buffer that only grows; one that
  // outgrows it mid-frame gets fresh storage (the earlier draw keeps the old).
  const auto bytes = static_cast<GLsizeiptr>(quads.size() * sizeof(QuadInstance));
  if (quadCursor_ + bytes > quadCapacity_) {
    quadCapacity_ = std::max<GLsizeiptr>(2 * (quadCursor_ + bytes), 64 * 1024);
    glBufferData(GL_ARRAY_BUFFER, quadCapacity_, nullptr, GL_DYNAMIC_DRAW);
    ++GlBufferAllocations();
    quadCursor_ = 0;
  }
  glBufferSubData(GL_ARRAY_BUFFER, quadCursor_, bytes, quads.data());
  constexpr GLsizei stride = sizeof(QuadInstance);
  auto point = [&](GLuint location, GLint components, std::size_t at) {
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(quadCursor_ + static_cast<GLintptr>(at)));
  };
  point(1, 3, offsetof(QuadInstance, origin));
  point(2, 3, offsetof(QuadInstance, axisX));
  point(3, 3, offsetof(QuadInstance, axisY));
  point(4, 4, offsetof(QuadInstance, size));
  point(5, 4, offsetof(QuadInstance, color));
  point(6, 4, offsetof(QuadInstance, uv));
  quadCursor_ += bytes;
  const auto count = static_cast<GLsizei>(quads.size());
  glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, count);
  Count(count, 2 * static_cast<std::int64_t>(count), 4 * static_cast<std::int64_t>(count));
}

}  // namespace engine
