#pragma once

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/gl/GlApi.h"

namespace engine {

// A mesh on the GPU: its vertex array (positions at location 0, normals at 1, colours
// at kColorLocation) and index buffer. The vertex array also holds the per-instance attributes, locations
// kFirstInstanceLocation to kLastInstanceLocation, enabled and stepped once per
// instance from the start: a draw only points them at its batch.
struct GlMesh {
  static constexpr GLuint kFirstInstanceLocation = 2;
  static constexpr GLuint kLastInstanceLocation = 7;
  static constexpr GLuint kColorLocation = 8;

  GLuint vertexArray = 0;
  GLuint vertices = 0;
  GLuint indices = 0;
  GLsizei indexCount = 0;
};

// Uploads each mesh once, the first time it is drawn, and keeps it while the mesh
// lives: an entry whose mesh is gone is freed at the next Collect (a new mesh at the
// same address is never mistaken for the old one). Dynamic meshes (a deforming body)
// are streamed into their own buffers every frame instead.
class GlMeshCache {
 public:
  GlMeshCache() = default;
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  const GlMesh& Get(const std::shared_ptr<const Mesh>& mesh);
  // Uploads this frame's vertices of a mesh that changes every frame, into the buffers
  // kept for `owner` (one per deforming renderer), once between two Collects.
  const GlMesh& Stream(const void* owner, const Mesh& mesh);
  // Frees the GPU copies of meshes that no longer exist and of streams not used since
  // the last Collect.
  void Collect();
  std::size_t Size() const { return meshes_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const Mesh> mesh;
    GlMesh gpu;
  };
  struct StreamEntry {
    GlMesh gpu;
    const Mesh* source = nullptr;  // what was streamed last, to know when to remake
    std::size_t vertexCount = 0;
    bool used = false;  // streamed since the last Collect
  };
  static void Fill(GlMesh& gpu, const Mesh& mesh, GLenum usage, std::vector<float>& scratch);
  static void Free(GlMesh& gpu);

  std::unordered_map<const Mesh*, Entry> meshes_;
  std::unordered_map<const void*, StreamEntry> streams_;
  std::vector<float> scratch_;
};

}  // namespace engine
