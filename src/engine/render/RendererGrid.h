#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class MeshRenderer;

// Where the awake mesh renderers stand, filed by square cells of the ground (x, z), so
// a view visits only the cells it reaches: however long the road, a frame walks the
// rows from the camera to the fog's end. A renderer is filed when it wakes and dropped
// when it is destroyed; its transform tells the grid when it moves (Transform::
// WatchMoves), so still renderers are never visited to find out. Renderers larger than
// a cell stay in a list every view walks.
class RendererGrid {
 public:
  static constexpr float kCellSize = 8.0f;
  static constexpr std::uint32_t kNoBatch = 0xffffffffu;

  struct Entry {
    MeshRenderer* renderer = nullptr;  // nullptr: a free slot
    Aabb bounds;                       // world bounds as of the last move
    std::int64_t cell = 0;
    std::uint32_t place = 0;  // index in its cell's list (or the large list)
    bool large = false;
    std::uint32_t batch = kNoBatch;  // the draw list's guess at this renderer's batch
  };

  // The one grid of the process (the live sets are one too; views check the scene).
  static RendererGrid& Instance();

  void Join(MeshRenderer& renderer);
  void Leave(MeshRenderer& renderer);
  // The renderer's bounds changed without a move (a new mesh).
  void Refile(MeshRenderer& renderer);
  // Re-files what moved since the last call.
  void Settle();
  // Settles once the list of moves outgrows the renderers: the frame's end calls it,
  // so a game that is not drawn (headless) keeps that list bounded, not growing by
  // every move of every frame.
  void BoundBacklog() {
    if (moved_.size() > entries_.size()) Settle();
  }
  // Moves reported and not yet re-filed.
  std::size_t Backlog() const { return moved_.size(); }

  // Calls visit(Entry&) for every renderer whose cell lies within reach of `area`
  // (world bounds), and for every large one. Cheaper than the whole list whenever the
  // area reaches fewer cells than there are renderers.
  template <class Visit>
  void ForEachNear(const Aabb& area, Visit&& visit);

  std::size_t Size() const { return entries_.size() - free_.size(); }

 private:
  using Cell = std::vector<std::uint32_t>;
  template <class Visit>
  void VisitCell(const Cell& cell, Visit& visit);
  void File(std::uint32_t id);
  void Unfile(std::uint32_t id);
  static std::int64_t CellKey(int x, int z) {
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> free_;
  std::vector<std::uint32_t> moved_;
  // Cells by key in an open-addressed table (a walk looks up a hundred or more cells,
  // most of them empty ground: a probe into one flat array each). Cells are kept once
  // made, empty or not: a road's cells are the next road's too.
  struct Slot {
    std::int64_t key = 0;
    std::uint32_t list = kNoCell;
  };
  static constexpr std::uint32_t kNoCell = 0xffffffffu;
  const Cell* FindCell(std::int64_t key) const;
  Cell& CellFor(std::int64_t key);
  std::vector<Cell> cells_;
  std::vector<Slot> slots_;
  Cell large_;
};

// A visit reads the renderer and then its object, two places in memory no cache holds
// for thousands of renderers: asked for a few renderers ahead, they arrive while the
// ones before are visited instead of one after the other (most of the walk's time).
template <class Visit>
void RendererGrid::VisitCell(const Cell& cell, Visit& visit) {
  constexpr std::size_t kRendererAhead = 16, kObjectAhead = 8;
  const std::size_t n = cell.size();
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kRendererAhead < n) {
      const auto* renderer = reinterpret_cast<const char*>(entries_[cell[k + kRendererAhead]].renderer);
      __builtin_prefetch(renderer);
      __builtin_prefetch(renderer + sizeof(MeshRenderer) - 1);
    }
    if (k + kObjectAhead < n) {
      const SceneObject& object = entries_[cell[k + kObjectAhead]].renderer->Object();
      // Its start, its transform's world matrix and the flags past the transform.
      const auto* transform = reinterpret_cast<const char*>(&object.GetTransform());
      __builtin_prefetch(&object);
      __builtin_prefetch(transform + sizeof(Transform) / 2);
      __builtin_prefetch(transform + sizeof(Transform));
      __builtin_prefetch(transform + sizeof(Transform) + 32);
    }
    visit(entries_[cell[k]]);
  }
}

template <class Visit>
void RendererGrid::ForEachNear(const Aabb& area, Visit&& visit) {
  VisitCell(large_, visit);
  // A filed renderer is at most half a cell across from its cell's edge: reach that far.
  const Vec3 low = area.Min() - Vec3(kCellSize * 0.5f), high = area.Max() + Vec3(kCellSize * 0.5f);
  const float spanX = (high.x - low.x) / kCellSize + 1.0f, spanZ = (high.z - low.z) / kCellSize + 1.0f;
  // Looking up each cell in reach costs about what visiting a renderer does.
  if (!(spanX * spanZ < static_cast<float>(entries_.size()))) {
    for (const Cell& cell : cells_) VisitCell(cell, visit);
    return;
  }
  const int x0 = static_cast<int>(std::floor(low.x / kCellSize)), x1 = static_cast<int>(std::floor(high.x / kCellSize));
  const int z0 = static_cast<int>(std::floor(low.z / kCellSize)), z1 = static_cast<int>(std::floor(high.z / kCellSize));
  for (int z = z0; z <= z1; ++z)
    for (int x = x0; x <= x1; ++x) {
      if (const Cell* cell = FindCell(CellKey(x, z))) VisitCell(*cell, visit);
    }
}

}  // namespace engine
