#pragma once

namespace engine {

// The renderer's GLSL ES 3.00 sources (WebGL2 takes them unchanged). Attribute
// locations are fixed here and in the passes that feed them.
struct GlShaders {
  // Lit, fogged, shadowed meshes, instanced: per vertex position (0) and normal (1);
  // per instance the model matrix (2..5), colour (6) and texture transform (7).
  static const char* const kMeshVertex;
  static const char* const kMeshFragment;
  // The same meshes into the shadow map, depth only.
  static const char* const kShadowVertex;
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
