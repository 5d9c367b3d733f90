#include "engine/render/RendererGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Cells are counted in int: far-off or broken positions go to the large list instead.
constexpr float kFarthest = 1.0e8f;

bool FitsACell(const Aabb& bounds) {
  const Vec3 c = bounds.center;
  return std::isfinite(c.x) && std::isfinite(c.z) && std::abs(c.x) < kFarthest && std::abs(c.z) < kFarthest &&
         bounds.extents.x <= RendererGrid::kCellSize * 0.5f && bounds.extents.z <= RendererGrid::kCellSize * 0.5f;
}
}  // namespace

RendererGrid& RendererGrid::Instance() {
  static RendererGrid grid;
  return grid;
}

void RendererGrid::Join(MeshRenderer& renderer) {
  std::uint32_t id;
  if (!free_.empty()) {
    id = free_.back();
    free_.pop_back();
  } else {
    id = static_cast<std::uint32_t>(entries_.size());
    entries_.emplace_back();
  }
  entries_[id] = Entry{};
  entries_[id].renderer = &renderer;
  renderer.gridId_ = id;
  renderer.GetTransform().WatchMoves(&moved_, id);
  File(id);
}

void RendererGrid::Leave(MeshRenderer& renderer) {
  const std::uint32_t id = renderer.gridId_;
  if (id >= entries_.size() || entries_[id].renderer != &renderer) return;
  renderer.GetTransform().WatchMoves(nullptr, 0);
  Unfile(id);
  entries_[id].renderer = nullptr;
  renderer.gridId_ = MeshRenderer::kNotFiled;
  free_.push_back(id);
}

void RendererGrid::Refile(MeshRenderer& renderer) {
  const std::uint32_t id = renderer.gridId_;
  if (id < entries_.size() && entries_[id].renderer == &renderer) moved_.push_back(id);
}

void RendererGrid::Settle() {
  // Re-filing reads the world matrix, which makes the transform report its next move.
  for (std::size_t i = 0; i < moved_.size(); ++i) {
    const std::uint32_t id = moved_[i];
    if (id >= entries_.size() || entries_[id].renderer == nullptr) continue;  // left since
    Unfile(id);
    File(id);
  }
  moved_.clear();
}

void RendererGrid::File(std::uint32_t id) {
  Entry& entry = entries_[id];
  entry.bounds = entry.renderer->WorldBounds();
  entry.large = !FitsACell(entry.bounds);
  Cell* cell = &large_;
  if (!entry.large) {
    const int x = static_cast<int>(std::floor(entry.bounds.center.x / kCellSize));
    const int z = static_cast<int>(std::floor(entry.bounds.center.z / kCellSize));
    entry.cell = CellKey(x, z);
    cell = &CellFor(entry.cell);
  }
  entry.place = static_cast<std::uint32_t>(cell->size());
  cell->push_back(id);
}

void RendererGrid::Unfile(std::uint32_t id) {
  Entry& entry = entries_[id];
  Cell* cell = &large_;
  if (!entry.large) {
    cell = const_cast<Cell*>(FindCell(entry.cell));
    if (cell == nullptr) return;
  }
  if (entry.place >= cell->size() || (*cell)[entry.place] != id) return;
  // Swapped with the last: the order inside a cell carries no meaning.
  const std::uint32_t last = cell->back();
  (*cell)[entry.place] = last;
  entries_[last].place = entry.place;
  cell->pop_back();
}

namespace {
std::size_t SlotOf(std::int64_t key, std::size_t mask) {
  return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
}  // namespace

const RendererGrid::Cell* RendererGrid::FindCell(std::int64_t key) const {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.list == kNoCell) return nullptr;
    if (slot.key == key) return &cells_[slot.list];
  }
}

RendererGrid::Cell& RendererGrid::CellFor(std::int64_t key) {
  if (const Cell* found = FindCell(key)) return const_cast<Cell&>(*found);
  // At most half the slots used, so probes stay short and always end.
  if ((cells_.size() + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.list == kNoCell) continue;
      std::size_t i = SlotOf(slot.key, mask);
      while (slots_[i].list != kNoCell) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = SlotOf(key, mask);
  while (slots_[i].list != kNoCell) i = (i + 1) & mask;
  slots_[i] = Slot{key, static_cast<std::uint32_t>(cells_.size())};
  return cells_.emplace_back();
}

}  // namespace engine
