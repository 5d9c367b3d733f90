/*
 * Packs the corners of many meshes one after another into a float texture, where a mesh is found
 * by its first corner and triangle count. Find returns a known place, or reserves room, writes the
 * corners and records the mesh without keeping it alive. Corners of gone meshes count as dead
 * until Repack writes the living ones again from the start. That moves places and raises layout_,
 * so a place handed out before a repack must be looked up again.
 */
#include "engine/render/gl/GlMeshAtlas.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int kFirstRows = 64;
constexpr std::uint64_t kCapacityCorners =
    static_cast<std::uint64_t>(GlMeshAtlas::kWidth) * GlMeshAtlas::kMaxRows / GlMeshAtlas::kTexelsPerCorner;
}  // namespace

// GL ignores the name 0, which is what texture_ holds if nothing was stored.
GlMeshAtlas::~GlMeshAtlas() { glDeleteTextures(1, &texture_); }

std::optional<GlMeshAtlas::Place> GlMeshAtlas::Find(const std::shared_ptr<const Mesh>& mesh) {
  if (!mesh) return std::nullopt;
  auto it = entries_.find(mesh.get());
  // A new mesh where a gone one was: the old corners are no longer it.
  if (it != entries_.end() && it->second.mesh.expired()) {
    Forget(it);
    it = entries_.end();
  }
  if (it != entries_.end()) return it->second.place;
  const std::uint64_t triangles = Corners(*mesh) / 3;
  // Reserve has to come before the place is made: it may repack and so change nextCorner_.
  if (triangles == 0 || !Reserve(triangles * 3)) return std::nullopt;
  const Place place{nextCorner_, static_cast<std::uint32_t>(triangles)};
  Write(*mesh, place.firstCorner);
  nextCorner_ += place.triangles * 3;
  entries_.emplace(mesh.get(), Entry{mesh, place});
  return place;
}

void GlMeshAtlas::Forget(std::unordered_map<const Mesh*, Entry>::iterator it) {
  deadCorners_ += static_cast<std::uint64_t>(it->second.place.triangles) * 3;
  entries_.erase(it);
}

void GlMeshAtlas::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Forget erases the entry and invalidates its iterator, so the next one is taken first.
    auto next = std::next(it);
    if (it->second.mesh.expired()) Forget(it);
    it = next;
  }
  // Repacks once at least half of the used run is dead: 600 of 1000 corners is enough, 400 is not.
  if (deadCorners_ > 0 && deadCorners_ * 2 >= nextCorner_) Repack();
}

bool GlMeshAtlas::Reserve(std::uint64_t corners) {
  // At the size limit only dead corners can give room back. With none, or too few, the mesh is
  // refused and Find returns nothing.
  if (nextCorner_ + corners > kCapacityCorners) {
    if (deadCorners_ == 0) return false;
    Repack();
    if (nextCorner_ + corners > kCapacityCorners) return false;
  }
  const std::uint64_t texels = (nextCorner_ + corners) * kTexelsPerCorner;
  const auto rowsNeeded = static_cast<int>((texels + kWidth - 1) / kWidth);
  if (rowsNeeded <= rows_) return true;
  // Rows double from kFirstRows, so a need for 100 gets 128 and later meshes often fit without new
  // storage.
  int rows = std::max(rows_, kFirstRows);
  while (rows < rowsNeeded) rows *= 2;
  // The capacity check above has already made sure that kMaxRows rows are enough.
  rows = std::min(rows, kMaxRows);
  if (texture_ == 0) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kWidth, rows, 0, GL_RGBA, GL_FLOAT, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  ++GlBufferAllocations();
  rows_ = rows;
  Repack();  // the new storage starts empty
  return true;
}

void GlMeshAtlas::Repack() {
  ++layout_;
  nextCorner_ = 0;
  deadCorners_ = 0;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // The lock keeps the mesh alive while its corners are written.
    const std::shared_ptr<const Mesh> mesh = it->second.mesh.lock();
    if (!mesh) {
      it = entries_.erase(it);
      continue;
    }
    it->second.place.firstCorner = nextCorner_;
    Write(*mesh, nextCorner_);
    nextCorner_ += it->second.place.triangles * 3;
    ++it;
  }
}

// The mesh's triangles corner by corner; an index past the vertices (a broken mesh)
// reads as a corner at the origin, so its triangle collapses instead of reading on.
void GlMeshAtlas::Write(const Mesh& mesh, std::uint32_t firstCorner) {
  const auto& vertices = mesh.Vertices();
  const auto& normals = mesh.Normals();
  const auto& colors = mesh.Colors();
  const auto& indices = mesh.Indices();
  // An incomplete last triangle is left out: 8 indices give 6 corners.
  const std::size_t corners = indices.size() / 3 * 3;
  scratch_.clear();
  scratch_.reserve(corners * kTexelsPerCorner * 4);
  for (std::size_t k = 0; k < corners; ++k) {
    const std::uint32_t i = indices[k];
    const Vec3 p = i < vertices.size() ? vertices[i] : Vec3(0.0f);
    const Vec3 n = i < normals.size() ? normals[i] : Vec3(0, 1, 0);
    const Vec4 c = i < colors.size() ? colors[i] : Vec4(1.0f);
    // A corner is three RGBA texels: position, normal and colour, the first two padded with 0.
    scratch_.insert(scratch_.end(), {p.x, p.y, p.z, 0.0f, n.x, n.y, n.z, 0.0f, c.x, c.y, c.z, c.w});
  }
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  // The run of texels as a partial first row, whole rows, and a partial last row.
  std::uint64_t texel = static_cast<std::uint64_t>(firstCorner) * kTexelsPerCorner;
  std::uint64_t left = corners * kTexelsPerCorner;
  const float* data = scratch_.data();
  while (left > 0) {
    const auto column = static_cast<GLint>(texel % kWidth), row = static_cast<GLint>(texel / kWidth);
    GLsizei width = 0, height = 1;
    // Whole rows go up in one call, but only from column 0. A run of 2.5 rows that starts halfway
    // along a row takes two: the half row, then two full rows.
    if (column == 0 && left >= static_cast<std::uint64_t>(kWidth)) {
      width = kWidth;
      height = static_cast<GLsizei>(left / kWidth);
    } else {
      width = static_cast<GLsizei>(std::min<std::uint64_t>(left, static_cast<std::uint64_t>(kWidth - column)));
    }
    glTexSubImage2D(GL_TEXTURE_2D, 0, column, row, width, height, GL_RGBA, GL_FLOAT, data);
    const std::uint64_t written = static_cast<std::uint64_t>(width) * height;
    texel += written;
    left -= written;
    data += written * 4;
  }
}

}  // namespace engine
