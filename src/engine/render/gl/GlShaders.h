#pragma once

namespace engine {

// The renderer's GLSL ES 3.00 sources (WebGL2 takes them unchanged). Attribute
// locations are fixed here and in the passes that feed them.
struct GlShaders {
  // Lit, fogged, shadowed meshes, instanced: kMeshVertexCommon (the version line and
  // what both kinds of mesh draw share: per instance the model matrix (2..5), colour
  // (6) and texture transform (7)) followed by one of the mains.
  static const char* const kMeshVertexCommon;
  // One mesh: per vertex position (0), normal (1) and colour (8).
  static const char* const kMeshVertex;
  // Many meshes of one size class (SizeClassDraws), their corners read from the mesh
  // atlas: per instance also where the mesh is (9).
  // kAtlasCorners goes before it.
  static const char* const kAtlasCorners;
  static const char* const kAtlasMeshVertex;
  static const char* const kMeshFragment;
  // The same meshes into the shadow map, depth only: one mesh, or many from the atlas
  // (after kAtlasCorners).
  static const char* const kShadowVertex;
  static const char* const kAtlasShadowVertex;
  static const char* const kShadowFragment;
  // Screen-filling sky gradient.
  static const char* const kSkyVertex;
  static const char* const kSkyFragment;
  // Instanced quads: overlay boxes and ellipses, atlas glyphs (text, sprites) and soft
  // particle dots, in screen pixels or in the world. Per vertex the unit corner (0);
  // per instance origin (1), edge vectors (2, 3), size/kind/radius (4), colour (5), uv (6).
  static const char* const kQuadVertex;
  static const char* const kQuadFragment;
};

}  // namespace engine
