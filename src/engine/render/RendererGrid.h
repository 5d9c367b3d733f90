#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/CellDraws.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/MoveReports.h"
#include "engine/scene/SceneObject.h"

namespace engine {

class MeshRenderer;

// Where the awake mesh renderers stand, filed by square cells of the ground (x, z), so
// a view visits only the cells it reaches: however long the road, a frame walks the
// rows from the camera to the fog's end. A renderer is filed when it wakes and dropped
// when it is destroyed; its transform tells the grid when it moves (Transform::
// WatchMoves) and when its object is switched on or off or is being destroyed
// (Transform::ReportChange), and the renderer itself when its looks change, so still
// renderers are never visited to find out. Each cell keeps what it draws built
// (CellDraws) while nothing in it changes. Renderers larger than a cell stay in a
// list every view walks.
class RendererGrid {
 public:
  static constexpr float kCellSize = 8.0f;
  static constexpr std::uint32_t kNotDrawn = 0xffffffffu;
  // A cell not drawn for this many frames lets go of what it kept (it is built again
  // when it comes back into view): memory follows the view, not the road's length.
  static constexpr std::uint64_t kIdleFramesKept = 600;

  struct Entry {
    MeshRenderer* renderer = nullptr;  // nullptr: a free slot
    Aabb bounds;                       // world bounds as of the last move
    std::int64_t cell = 0;
    std::uint32_t place = 0;  // index in its cell's list (or the large list)
    bool large = false;
    // Where its instance is in its cell's CellDraws while the cell is built (kNotDrawn:
    // it was not drawable then), and in which run.
    std::uint32_t slot = kNotDrawn;
    std::uint32_t run = 0;
  };

  // The one grid of the process (the live sets are one too; views check the scene).
  static RendererGrid& Instance();

  void Join(MeshRenderer& renderer);
  void Leave(MeshRenderer& renderer);
  // Something about the renderer changed without a move (its mesh, colour, material,
  // texture offset, whether it is enabled or casts shadows): seen at the next Settle.
  void Refile(MeshRenderer& renderer);
  // Re-files what moved or changed since the last call. A game that is not drawn
  // (headless) never calls it: what moved waits, each renderer listed once however
  // often it moves, so the list stays within the renderers and costs nothing a frame.
  void Settle();
  // Renderers moved or changed and not yet re-filed.
  std::size_t Backlog() const { return moved_.Size(); }

  // Calls visit(CellDraws&) for every cell within reach of `area` (world bounds) and
  // for the large renderers, each built first for `scene` if it is not. Cheaper than
  // the whole list whenever the area reaches fewer cells than there are renderers.
  // Settle first: what is built is as of the last Settle.
  template <class Visit>
  void ForEachCellNear(const Aabb& area, const Scene& scene, Visit&& visit);

  std::size_t Size() const { return entries_.size() - free_.size(); }
  // Cells built since the grid began (a counter for benchmarks: a still view builds none).
  std::uint64_t CellsBuilt() const { return cellsBuilt_; }

 private:
  struct Cell {
    std::vector<std::uint32_t> ids;
    CellDraws draws;
    bool listed = false;  // in built_
  };
  template <class Visit>
  void VisitCell(const Cell& cell, Visit& visit);
  void Use(Cell& cell, const Scene& scene);
  void Build(Cell& cell, const Scene& scene);
  void Patch(std::uint32_t id);
  static void Invalidate(Cell& cell) { cell.draws.Clear(); }
  void ReleaseIdleCells();
  void File(std::uint32_t id, const Aabb& bounds);
  void Unfile(std::uint32_t id);
  Cell* CellOf(const Entry& entry);
  static std::int64_t CellKey(int x, int z) {
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::uint32_t>(z);
  }
  static int CellIndex(float at) { return static_cast<int>(std::floor(at / kCellSize)); }
  static std::int64_t CellKeyOf(const Aabb& bounds) {
    return CellKey(CellIndex(bounds.center.x), CellIndex(bounds.center.z));
  }

  std::vector<Entry> entries_;
  std::vector<std::uint32_t> free_;
  MoveReports moved_;
  // Cells by key in an open-addressed table (a walk looks up a hundred or more cells,
  // most of them empty ground: a probe into one flat array each). Cells are kept once
  // made, empty or not: a road's cells are the next road's too.
  struct Slot {
    std::int64_t key = 0;
    std::uint32_t list = kNoCell;
  };
  static constexpr std::uint32_t kNoCell = 0xffffffffu;
  const Cell* FindCell(std::int64_t key) const;
  Cell& CellFor(const Aabb& bounds);
  std::vector<Cell> cells_;
  std::vector<Slot> slots_;
  struct CellRange {
    int x0 = 0, x1 = -1, z0 = 0, z1 = -1;  // none yet
  } made_;
  Cell large_;
  // Cells holding built draws, looked over a few a frame for ones long out of view.
  std::vector<std::uint32_t> built_;
  std::size_t releaseCursor_ = 0;
  std::uint64_t frame_ = 0;
  std::uint64_t cellsBuilt_ = 0;
  std::uint64_t generations_ = 0;
  std::vector<std::uint32_t> order_;  // Build's scratch: each drawable entry's run
};

// A visit reads the renderer and then its object, two places in memory no cache holds
// for thousands of renderers: asked for a few renderers ahead, they arrive while the
// ones before are visited instead of one after the other (most of the walk's time).
template <class Visit>
void RendererGrid::VisitCell(const Cell& cell, Visit& visit) {
  constexpr std::size_t kRendererAhead = 16, kObjectAhead = 8;
  const std::vector<std::uint32_t>& ids = cell.ids;
  const std::size_t n = ids.size();
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kRendererAhead < n) {
      const auto* renderer = reinterpret_cast<const char*>(entries_[ids[k + kRendererAhead]].renderer);
      __builtin_prefetch(renderer);
      __builtin_prefetch(renderer + sizeof(MeshRenderer) - 1);
    }
    if (k + kObjectAhead < n) {
      const SceneObject& object = entries_[ids[k + kObjectAhead]].renderer->Object();
      // Its start, its transform's world matrix and the flags past the transform.
      const auto* transform = reinterpret_cast<const char*>(&object.GetTransform());
      __builtin_prefetch(&object);
      __builtin_prefetch(transform + sizeof(Transform) / 2);
      __builtin_prefetch(transform + sizeof(Transform));
      __builtin_prefetch(transform + sizeof(Transform) + 32);
    }
    visit(entries_[ids[k]]);
  }
}

template <class Visit>
void RendererGrid::ForEachCellNear(const Aabb& area, const Scene& scene, Visit&& visit) {
  ++frame_;
  auto use = [&](Cell& cell) {
    if (cell.ids.empty() && !cell.draws.built) return;
    Use(cell, scene);
    visit(cell.draws);
  };
  use(large_);
  // A filed renderer is at most half a cell across from its cell's edge: reach that
  // far, and only where cells were ever made (a view reaches far past the road's sides).
  const Vec3 reach = Vec3(kCellSize * 0.5f);
  const Vec3 low = glm::max(area.Min() - reach, Vec3(made_.x0, 0, made_.z0) * kCellSize);
  const Vec3 high = glm::min(area.Max() + reach, Vec3(made_.x1 + 1, 0, made_.z1 + 1) * kCellSize);
  const float spanX = (high.x - low.x) / kCellSize + 1.0f, spanZ = (high.z - low.z) / kCellSize + 1.0f;
  // Looking up each cell in reach costs about what visiting a renderer does.
  if (spanX < 1.0f || spanZ < 1.0f) {
    // nothing in reach
  } else if (!(spanX * spanZ < static_cast<float>(entries_.size()))) {
    for (Cell& cell : cells_) use(cell);
  } else {
    const int x0 = std::max(CellIndex(low.x), made_.x0), x1 = std::min(CellIndex(high.x), made_.x1);
    const int z0 = std::max(CellIndex(low.z), made_.z0), z1 = std::min(CellIndex(high.z), made_.z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) {
        if (const Cell* cell = FindCell(CellKey(x, z))) use(const_cast<Cell&>(*cell));
      }
  }
  ReleaseIdleCells();
}

}  // namespace engine
