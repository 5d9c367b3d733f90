#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

// Every still mesh the renderer draws, unrolled into one float texture that shaders
// read by index (texelFetch), so one draw call can show many different meshes
// (SizeClassDraws). Each triangle corner takes three texels: position, normal and
// colour (the mesh's vertex colour, white without one), as the vertex arrays hold them.
//
// A mesh is written the first time it is asked for and kept while it lives; the space
// of meshes that are gone is taken back (the live ones moved together) once it is as
// large as what lives. The texture grows by doubling its rows, up to what every WebGL2
// device has (2,048 x 2,048 texels); a mesh that does not fit gets nullopt and is
// drawn on its own.
class GlMeshAtlas {
 public:
  static constexpr int kWidth = 2048;
  static constexpr int kMaxRows = 2048;
  static constexpr int kTexelsPerCorner = 3;

  struct Place {
    std::uint32_t firstCorner = 0;
    std::uint32_t triangles = 0;
  };

  GlMeshAtlas() = default;
  ~GlMeshAtlas();
  GlMeshAtlas(const GlMeshAtlas&) = delete;
  GlMeshAtlas& operator=(const GlMeshAtlas&) = delete;

  // Where the mesh's corners are, written there first if need be.
  std::optional<Place> Find(const std::shared_ptr<const Mesh>& mesh);
  // Forgets meshes that are gone; packs the rest when the gaps are as large as they.
  void Collect();
  // 0 until the first mesh is written.
  GLuint Texture() const { return texture_; }
  // Changes whenever meshes move in the atlas (it grew or was packed): places found
  // before are stale.
  std::uint64_t Layout() const { return layout_; }

 private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    Place place;
  };
  static std::uint64_t Corners(const Mesh& mesh) { return mesh.Indices().size(); }
  // Makes room for `corners` more after nextCorner_; false when they cannot fit.
  bool Reserve(std::uint64_t corners);
  // Rewrites every live mesh from the start (after growing or packing).
  void Repack();
  void Write(const Mesh& mesh, std::uint32_t firstCorner);
  void Forget(std::unordered_map<const Mesh*, Entry>::iterator it);

  GLuint texture_ = 0;
  int rows_ = 0;
  std::uint32_t nextCorner_ = 0;
  std::uint64_t deadCorners_ = 0;
  std::uint64_t layout_ = 0;
  std::unordered_map<const Mesh*, Entry> entries_;
  std::vector<float> scratch_;
};

}  // namespace engine
