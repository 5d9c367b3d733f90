/*
 * Copies CPU meshes into GL buffers and hands back the vertex array to draw them with. Still
 * meshes are found by address in one map and uploaded on first request; deforming ones sit in a
 * second map keyed by owner. Both paths interleave their vertices in one shared scratch vector.
 * Collect is the frame boundary: it frees dead entries and rearms the streams, so returned
 * references should not be kept across it.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <vector>

namespace engine {

namespace {
constexpr int kFloatsPerVertex = 10;

// Positions, normals and colours interleaved, ten floats a vertex, into data (whose
// capacity is kept for the next time).
void Interleave(const Mesh& mesh, std::vector<float>& data) {
  const auto& positions = mesh.Vertices();
  const auto& normals = mesh.Normals();
  data.clear();
  const auto& colors = mesh.Colors();
  data.reserve(positions.size() * kFloatsPerVertex);
  for (std::size_t i = 0; i < positions.size(); ++i) {
    const Vec3 p = positions[i];
    // A mesh with fewer normals or colours than positions still gets whole vertices: missing
    // normals point up, missing colours are white.
    const Vec3 n = i < normals.size() ? normals[i] : Vec3(0, 1, 0);
    const Vec4 c = i < colors.size() ? colors[i] : Vec4(1.0f);
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, c.x, c.y, c.z, c.w});
  }
}
}  // namespace

GlMeshCache::~GlMeshCache() {
  for (auto& [key, entry] : meshes_) Free(entry.gpu);
  for (auto& [key, entry] : streams_) Free(entry.gpu);
}

// Zeroing the handles afterwards marks the copy as empty, which is what Fill and Stream test; GL
// ignores a delete of name 0.
void GlMeshCache::Free(GlMesh& gpu) {
  glDeleteVertexArrays(1, &gpu.vertexArray);
  glDeleteBuffers(1, &gpu.vertices);
  glDeleteBuffers(1, &gpu.indices);
  gpu = GlMesh{};
}

void GlMeshCache::Fill(GlMesh& gpu, const Mesh& mesh, GLenum usage, std::vector<float>& scratch) {
  if (gpu.vertexArray == 0) {
    glGenVertexArrays(1, &gpu.vertexArray);
    glGenBuffers(1, &gpu.vertices);
    glGenBuffers(1, &gpu.indices);
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indices);
    // Ten floats make 40 bytes a vertex: position at byte 0, normal at 12, colour at 24.
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(GlMesh::kColorLocation);
    glVertexAttribPointer(GlMesh::kColorLocation, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(6 * sizeof(float)));
    for (GLuint location = GlMesh::kFirstInstanceLocation; location <= GlMesh::kLastInstanceLocation; ++location) {
      glEnableVertexAttribArray(location);
      glVertexAttribDivisor(location, 1);
    }
  } else {
    // The vertex array remembers its index buffer but not the array buffer binding, so only the
    // latter is bound again.
    glBindVertexArray(gpu.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
  }
  Interleave(mesh, scratch);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch.size() * sizeof(float)), scratch.data(), usage);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(std::uint32_t)),
               mesh.Indices().data(), usage);
  GlBufferAllocations() += 2;
  gpu.indexCount = static_cast<GLsizei>(mesh.Indices().size());
  glBindVertexArray(0);
}

const GlMesh& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
  auto it = meshes_.find(mesh.get());
  // An expired weak pointer under a matching address means a new mesh took over the old one's
  // address, so the old copy goes before a new one is made.
  if (it != meshes_.end() && it->second.mesh.expired()) {
    Free(it->second.gpu);
    meshes_.erase(it);
    it = meshes_.end();
  }
  if (it == meshes_.end()) {
    it = meshes_.emplace(mesh.get(), Entry{mesh, GlMesh{}}).first;
    Fill(it->second.gpu, *mesh, GL_STATIC_DRAW, scratch_);
  }
  return it->second.gpu;
}

// The first time (or when the mesh's shape changes) the buffers are made; after that
// only the vertices are written, into the same storage, once a frame however many
// passes draw them.
const GlMesh& GlMeshCache::Stream(const void* owner, const Mesh& mesh) {
  StreamEntry& entry = streams_[owner];
  // Until Collect clears the flag, further calls for this owner return the first upload, whatever
  // mesh they pass.
  if (entry.used) return entry.gpu;
  entry.used = true;
  const std::size_t vertexCount = mesh.Vertices().size();
  // An equal vertex count keeps the partial write below inside its storage: 100 vertices are 4,000
  // bytes both times.
  if (entry.gpu.vertexArray == 0 || entry.source != &mesh || entry.vertexCount != vertexCount ||
      entry.gpu.indexCount != static_cast<GLsizei>(mesh.Indices().size())) {
    Fill(entry.gpu, mesh, GL_DYNAMIC_DRAW, scratch_);
    entry.source = &mesh;
    entry.vertexCount = vertexCount;
    return entry.gpu;
  }
  Interleave(mesh, scratch_);
  glBindBuffer(GL_ARRAY_BUFFER, entry.gpu.vertices);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data());
  return entry.gpu;
}

void GlMeshCache::Collect() {
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (!it->second.mesh.expired()) {
      ++it;
      continue;
    }
    Free(it->second.gpu);
    it = meshes_.erase(it);
  }
  // A stream outlives the first Collect after its use, which clears the flag, and is freed at the
  // next one unless streamed in between.
  for (auto it = streams_.begin(); it != streams_.end();) {
    if (it->second.used) {
      it->second.used = false;
      ++it;
      continue;
    }
    Free(it->second.gpu);
    it = streams_.erase(it);
  }
}

}  // namespace engine
