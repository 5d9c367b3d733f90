#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/FrameSystem.h"
#include "engine/render/BillboardList.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SceneDrawList.h"
#include "engine/render/SceneLighting.h"
#include "engine/render/SizeClassDraws.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlMeshAtlas.h"
#include "engine/render/gl/GlMeshCache.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlResidentInstances.h"
#include "engine/render/gl/GlTextureCache.h"
#include "engine/ui/OverlayDrawList.h"

namespace engine {

class Camera;
class GlOffscreenTarget;
class GlShadowMap;

// The forward renderer on OpenGL ES 3.0 (WebGL2 runs the same code): the frame system
// the engine steps after animation (Engine::SetRenderer). Each frame it draws, through
// the main camera, the sky, the scene's meshes lit by one sun with soft sky light and
// fog, shadowed through a shadow map, the 3D texts and particles as billboards, and
// then the overlay canvas on top. Still opaque meshes, however many kinds, are drawn
// from the mesh atlas in a few draws of size classes (SizeClassDraws): every caster in
// the shadow pass, and in the colour pass the looks with few copies in view; the rest
// (looks with many copies, the deforming body, see-through and on-top looks) one
// instanced draw per mesh and material.
//
// It walks the live registries (LiveSet<MeshRenderer>, <ParticleSystem>, <TextMesh>,
// <Canvas>) and never
// searches the scene. It draws the running engine (Engine::Current()), so one renderer
// can be made before the app it is handed to. A GL context must be current from
// construction to destruction.
class GlRenderer final : public FrameSystem {
 public:
  GlRenderer();
  ~GlRenderer() override;

  // Compiles the shaders and makes the GPU objects; false with the reason in error.
  bool Init(std::string& error);
  // Frames fill the engine's screen (Engine::Screen(), which the app's Resize keeps to
  // the surface's pixels), so cameras, the canvas, the pointer and the picture agree.
  // This sets it, for a renderer used without an app (tests, tools).
  void Resize(int width, int height, float devicePixelRatio);
  // The framebuffer finished frames land in (0: the window's).
  void SetTarget(GLuint framebuffer) { target_ = framebuffer; }
  // Antialiasing: frames are drawn into a buffer of this many samples per pixel of its
  // own and resolved into the target (0: straight into the target). 4 by default, which
  // tile-based phone GPUs resolve on chip at little cost.
  void SetSamples(int samples) { samples_ = samples; }
  // false: frames show the 3D scene alone, without the overlay canvas (on by default).
  void SetDrawOverlay(bool draw) { drawOverlay_ = draw; }
  SceneLighting& Lighting() { return base_; }

  // Something that adds particles to each frame's billboards besides the scene's
  // particle systems (LiveSet<ParticleSystem>), which are always drawn.
  using ParticleFeed = std::function<void(BillboardList&)>;
  void AddParticleFeed(ParticleFeed feed) { particleFeeds_.push_back(std::move(feed)); }

  void Step(float dt) override;
  // Draws one frame of the engine's scene as it stands.
  void DrawFrame();

  const RenderStats& LastFrame() const { return last_; }
  const RenderStats& Maximum() const { return maximum_; }
  // The last frame's scene walk and lists, without the GL calls (seconds).
  double LastSubmitSeconds() const { return submitSeconds_; }
  // Bytes of mesh instances the last frame sent to the GPU (what stayed there is not
  // counted).
  std::size_t LastSentInstanceBytes() const { return sentInstanceBytes_; }

 private:
  void DrawSky(const Camera& camera);
  void DrawShadowPass();
  // Which batches a mesh pass draws: opaque ones, translucent ones (an instance with
  // alpha below 1), or those whose material is drawn on top of everything.
  enum class MeshPass { opaque, translucent, onTop };
  void DrawMeshes(const Camera& camera, MeshPass pass);
  void DrawAtlasMeshes(const Camera& camera);
  void SetSceneUniforms(const GlProgram& program, const Camera& camera);
  void DrawQuads(const std::vector<QuadInstance>& quads, const Mat4& viewProjection, bool depthTest);
  void Upload();
  const GlMesh& MeshOf(const DrawBatch& batch);
  static void BindInstances(GLuint buffer, GLintptr offset);
  static void BindAtlasInstances(GLuint buffer, GLintptr offset);
  void PlanAtlasDraws();
  void StageAtlasDraws(const SizeClassDraws& draws, bool shadows, std::vector<GLintptr>& offsets);
  void Count(int instances, std::int64_t triangles, std::int64_t vertices);

  GLuint target_ = 0;
  int samples_ = 4;
  bool drawOverlay_ = true;
  std::unique_ptr<GlOffscreenTarget> multisampled_;
  int width_ = 1;
  int height_ = 1;
  SceneLighting base_;      // as set through Lighting()
  SceneLighting lighting_;  // this frame's: base_ under the scene's sky (Engine::Sky)

  GlProgram meshProgram_, shadowProgram_, skyProgram_, quadProgram_;
  GlProgram atlasProgram_, atlasShadowProgram_;
  GlMeshCache meshes_;
  GlMeshAtlas meshAtlas_;
  std::unique_ptr<GlTextureCache> textures_;
  std::unique_ptr<GlShadowMap> shadowMap_;
  GLuint atlas_ = 0;
  GLuint instanceBuffer_ = 0;
  GLsizeiptr instanceCapacity_ = 0;
  std::vector<MeshInstance> staging_;
  // An instance drawn from the mesh atlas: where its mesh is (first corner, triangles)
  // and whether light falls on it.
  struct AtlasInstance {
    MeshInstance instance;
    Vec4 shape;
  };
  std::vector<AtlasInstance> atlasStaging_;
  GlResidentInstances resident_;
  std::vector<char> residentColour_;  // by batch: its colour instances are in resident_
  std::size_t sentInstanceBytes_ = 0;
  GLuint atlasVertexArray_ = 0;
  GLuint quadVertexArray_ = 0, quadCorners_ = 0, quadInstances_ = 0;
  GLsizeiptr quadCapacity_ = 0, quadCursor_ = 0;
  GLuint emptyVertexArray_ = 0;

  SceneDrawList drawList_;  // what the camera and the shadow map see
  BillboardList billboards_;
  OverlayDrawList overlay_;
  std::vector<ParticleFeed> particleFeeds_;
  std::vector<GLintptr> batchOffsets_, shadowOffsets_;
  // This frame's routes, by batch: its colour pass, whether its colour and its shadow
  // instances are drawn from the atlas, and where its mesh is there.
  std::vector<MeshPass> passOf_;
  std::vector<char> colourInAtlas_, shadowInAtlas_;
  std::vector<std::optional<GlMeshAtlas::Place>> places_;
  // The colour pass's few-copy parts in classes four times apart (fewer draws, cheap
  // empty corners); the shadow pass, which has the road's many copies, two times apart.
  SizeClassDraws colourDraws_{2}, shadowDraws_{1};
  std::vector<GLintptr> colourDrawOffsets_, shadowDrawOffsets_;
  bool shadowsDrawn_ = false;

  RenderStats frame_, last_, maximum_;
  double submitSeconds_ = 0.0;
};

}  // namespace engine
