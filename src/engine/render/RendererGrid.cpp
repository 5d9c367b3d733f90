/*
 * Files awake renderers by the ground cell of their centre and keeps each drawn cell's instances
 * ready, grouped into runs of one look. Join, Leave and Refile keep the entries; moves and changes
 * only collect ids, which Settle then works through, patching an instance in place or filing the
 * renderer anew. Use builds a cell's draws when they are missing or belong to another scene, and
 * ReleaseIdleCells drops those long undrawn. Entries, cells and runs refer to each other by index
 * or key, since their arrays may move as they grow.
 */
#include "engine/render/RendererGrid.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Cells are counted in int: far-off or broken positions go to the large list instead.
constexpr float kFarthest = 1.0e8f;

// Height plays no part. With extents of at most half a cell, a renderer reaches no more than half
// a cell beyond the one holding its centre; larger ones, and those whose numbers are broken, fail
// the comparisons.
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
  // A reused id must not keep the slot, run or cell of the renderer that had it before.
  entries_[id] = Entry{};
  entries_[id].renderer = &renderer;
  renderer.gridId_ = id;
  renderer.GetTransform().WatchMoves(&moved_, id);
  File(id, renderer.WorldBounds());
}

void RendererGrid::Leave(MeshRenderer& renderer) {
  const std::uint32_t id = renderer.gridId_;
  // A renderer that never joined or already left carries kNotFiled, which lies beyond the entries,
  // so leaving twice does nothing.
  if (id >= entries_.size() || entries_[id].renderer != &renderer) return;
  renderer.GetTransform().WatchMoves(nullptr, 0);
  Unfile(id);
  // The id may still wait in the moved list; the null pointer makes Settle pass over it.
  entries_[id].renderer = nullptr;
  renderer.gridId_ = MeshRenderer::kNotFiled;
  free_.push_back(id);
}

void RendererGrid::Refile(MeshRenderer& renderer) {
  const std::uint32_t id = renderer.gridId_;
  // Only reports the id, so several changes before the next Settle are handled together.
  if (id < entries_.size() && entries_[id].renderer == &renderer) moved_.Report(id);
}

void RendererGrid::Settle() {
  // Re-filing reads the world matrix, which makes the transform report its next move.
  const std::vector<std::uint32_t>& moved = moved_.Ids();
  for (std::size_t i = 0; i < moved.size(); ++i) {
    const std::uint32_t id = moved[i];
    if (id >= entries_.size() || entries_[id].renderer == nullptr) continue;  // left since
    Entry& entry = entries_[id];
    const Aabb bounds = entry.renderer->WorldBounds();
    const bool large = !FitsACell(bounds);
    // Large entries have no current cell key, so two large states count as the same place without
    // comparing keys.
    const bool sameCell = large == entry.large && (large || CellKeyOf(bounds) == entry.cell);
    // In a cell that keeps draws built, still in its place; anywhere else re-filed at
    // its cell's end, so the order of a cell's list (and of its instances) is the one
    // its renderers last moved in.
    if (sameCell) {
      if (const Cell* cell = CellOf(entry); cell != nullptr && cell->draws.built) {
        entry.bounds = bounds;
        Patch(id);
        continue;
      }
    }
    Unfile(id);
    File(id, bounds);
  }
  // Cleared only after the loop, which reads this very list.
  moved_.Clear();
}

namespace {
bool DrawableIn(const MeshRenderer& renderer, const Scene* scene) {
  // An undrawable renderer stays filed; it just gets no instance until a later build finds it
  // drawable.
  const SceneObject& object = renderer.Object();
  const std::shared_ptr<const Mesh>& mesh = renderer.GetMesh();
  return renderer.Enabled() && &object.GetScene() == scene && object.ActiveInHierarchy() &&
         !object.IsBeingDestroyed() && mesh && !mesh->Indices().empty();
}

MeshInstance InstanceOf(const MeshRenderer& renderer) {
  const Color c = renderer.GetColor();
  return {renderer.GetTransform().LocalToWorld(), Vec4(c.r, c.g, c.b, c.a), renderer.TextureTransform()};
}

bool SameLook(const CellDraws::Run& run, const MeshRenderer& renderer) {
  // Colour and texture transform are left out because each instance carries its own, so renderers
  // differing only in those share a run.
  return run.mesh == renderer.GetMesh().get() && run.material == renderer.SharedMaterial().get() &&
         run.castsShadows == renderer.CastsShadows();
}
}  // namespace

// A still look of a built cell is written over in place; anything that changes what
// the cell draws, or in which runs, has it built again when it is next drawn.
void RendererGrid::Patch(std::uint32_t id) {
  const Entry& entry = entries_[id];
  Cell* cell = CellOf(entry);
  if (cell == nullptr || !cell->draws.built) return;
  CellDraws& draws = cell->draws;
  const MeshRenderer& renderer = *entry.renderer;
  const bool drawable = DrawableIn(renderer, draws.scene);
  // The slot is tested first, since the run index means nothing for an entry that is not drawn.
  if (entry.slot == kNotDrawn || !drawable || !SameLook(draws.runs[entry.run], renderer)) {
    // Hidden before and hidden now changes nothing in the cell; any other case here adds, removes
    // or regroups an instance.
    if (drawable || entry.slot != kNotDrawn) Invalidate(*cell);
    return;
  }
  draws.instances[entry.slot] = InstanceOf(renderer);
  draws.bounds[entry.slot] = entry.bounds;
  // A fresh number marks the run's instances as changed for whoever compares it with the one seen
  // earlier.
  draws.runs[entry.run].generation = ++generations_;
  // The box only grows here, as shrinking it would need all the other instances; the next Build
  // makes it tight again.
  draws.low = glm::min(draws.low, entry.bounds.Min());
  draws.high = glm::max(draws.high, entry.bounds.Max());
}

void RendererGrid::Use(Cell& cell, const Scene& scene) {
  if (!cell.draws.built || cell.draws.scene != &scene) Build(cell, scene);
  cell.draws.lastDrawn = frame_;
  // The large list lies outside cells_, so it has no index to list and is never released as idle.
  if (!cell.listed && &cell != &large_) {
    cell.listed = true;
    built_.push_back(static_cast<std::uint32_t>(&cell - cells_.data()));
  }
}

void RendererGrid::Build(Cell& cell, const Scene& scene) {
  CellDraws& draws = cell.draws;
  draws.Clear();
  draws.built = true;
  draws.scene = &scene;
  ++cellsBuilt_;
  // First the looks, in the order their first renderers are filed, then the instances
  // run by run, each run in filing order.
  order_.clear();
  auto file = [&](Entry& entry) {
    const MeshRenderer& renderer = *entry.renderer;
    entry.slot = kNotDrawn;
    if (!DrawableIn(renderer, &scene)) return;
    // Looks are searched one after another, so a cell's build time grows with its number of
    // different looks.
    std::uint32_t run = 0;
    while (run < draws.runs.size() && !SameLook(draws.runs[run], renderer)) ++run;
    if (run == draws.runs.size()) {
      const Material& material = *renderer.SharedMaterial();
      CellDraws::Run& made = draws.runs.emplace_back();
      made.mesh = renderer.GetMesh().get();
      made.material = &material;
      made.castsShadows = renderer.CastsShadows();
      made.shades = made.castsShadows && !material.unlit && !material.onTop;
      made.sample = &renderer;
    }
    ++draws.runs[run].count;
    entry.run = run;
    order_.push_back(static_cast<std::uint32_t>(&entry - entries_.data()));
  };
  VisitCell(cell, file);
  std::uint32_t first = 0;
  for (CellDraws::Run& run : draws.runs) {
    run.generation = ++generations_;
    // Counts become starting places: runs of 3 and 2 start at 0 and 3, five instances in all. The
    // count then returns to zero to serve as the fill position below and ends at its full value
    // again.
    run.first = first;
    first += run.count;
    run.count = 0;
  }
  draws.instances.resize(first);
  draws.bounds.resize(first);
  // Starts inside out so the first instance sets both corners; a cell with nothing drawable keeps
  // low above high.
  Vec3 low(1e30f), high(-1e30f);
  for (const std::uint32_t id : order_) {
    Entry& entry = entries_[id];
    CellDraws::Run& run = draws.runs[entry.run];
    entry.slot = run.first + run.count++;
    draws.instances[entry.slot] = InstanceOf(*entry.renderer);
    draws.bounds[entry.slot] = entry.bounds;
    low = glm::min(low, entry.bounds.Min());
    high = glm::max(high, entry.bounds.Max());
  }
  draws.low = low;
  draws.high = high;
}

// A few built cells a frame are looked at; those long out of view are emptied.
void RendererGrid::ReleaseIdleCells() {
  for (int look = 0; look < 4 && !built_.empty(); ++look) {
    if (releaseCursor_ >= built_.size()) releaseCursor_ = 0;
    Cell& cell = cells_[built_[releaseCursor_]];
    if (frame_ - cell.draws.lastDrawn <= kIdleFramesKept) {
      ++releaseCursor_;
      continue;
    }
    cell.draws = CellDraws{};  // lets go of the memory too
    // Lets Use list the cell again when it comes back into view.
    cell.listed = false;
    // The last cell takes this place and the cursor stays, so that cell is looked at next instead
    // of being skipped.
    built_[releaseCursor_] = built_.back();
    built_.pop_back();
  }
}

RendererGrid::Cell* RendererGrid::CellOf(const Entry& entry) {
  if (entry.large) return &large_;
  return const_cast<Cell*>(FindCell(entry.cell));
}

void RendererGrid::File(std::uint32_t id, const Aabb& bounds) {
  Entry& entry = entries_[id];
  entry.bounds = bounds;
  entry.large = !FitsACell(bounds);
  entry.slot = kNotDrawn;
  Cell* cell = &large_;
  if (!entry.large) {
    entry.cell = CellKeyOf(bounds);
    cell = &CellFor(bounds);
  }
  // Must happen on filing as well as unfiling, since the built draws know nothing of the newcomer.
  Invalidate(*cell);
  // Remembering the place lets Unfile remove the id without searching the list.
  entry.place = static_cast<std::uint32_t>(cell->ids.size());
  cell->ids.push_back(id);
}

void RendererGrid::Unfile(std::uint32_t id) {
  Entry& entry = entries_[id];
  Cell* cell = CellOf(entry);
  if (cell == nullptr) return;
  std::vector<std::uint32_t>& ids = cell->ids;
  if (entry.place >= ids.size() || ids[entry.place] != id) return;
  Invalidate(*cell);
  // Swapped with the last: the order inside a cell carries no meaning.
  const std::uint32_t last = ids.back();
  ids[entry.place] = last;
  // Taking 4 out of [4, 7, 9] leaves [9, 7], and 9 must learn that its place is now 0. When the id
  // is itself the last, this writes back its own place.
  entries_[last].place = entry.place;
  ids.pop_back();
}

namespace {
std::size_t SlotOf(std::int64_t key, std::size_t mask) {
  // The multiplication spreads neighbouring keys, and its upper bits pick the slot. The mask works
  // because the table size is a power of two: 64, then doubled.
  return static_cast<std::size_t>((static_cast<std::uint64_t>(key) * 0x9E3779B97F4A7C15ull) >> 32) & mask;
}
}  // namespace

const RendererGrid::Cell* RendererGrid::FindCell(std::int64_t key) const {
  if (slots_.empty()) return nullptr;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = SlotOf(key, mask);; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    // An empty slot ends the search. That holds because cells are never taken out of the table;
    // idle ones lose only their draws.
    if (slot.list == kNoCell) return nullptr;
    if (slot.key == key) return &cells_[slot.list];
  }
}

RendererGrid::Cell& RendererGrid::CellFor(const Aabb& bounds) {
  const std::int64_t key = CellKeyOf(bounds);
  if (const Cell* found = FindCell(key)) return const_cast<Cell&>(*found);
  const int x = CellIndex(bounds.center.x), z = CellIndex(bounds.center.z);
  // An inverted range means no cell was made yet, so it starts at this one instead of stretching
  // from the initial values.
  if (made_.x0 > made_.x1) made_ = {x, x, z, z};
  made_ = {std::min(made_.x0, x), std::max(made_.x1, x), std::min(made_.z0, z), std::max(made_.z1, z)};
  // At most half the slots used, so probes stay short and always end.
  if ((cells_.size() + 1) * 2 > slots_.size()) {
    std::vector<Slot> old = std::move(slots_);
    slots_.assign(std::max<std::size_t>(64, old.size() * 2), Slot{});
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
      if (slot.list == kNoCell) continue;
      // The mask has changed, so each key is placed anew; copying slots across would make them
      // unfindable.
      std::size_t i = SlotOf(slot.key, mask);
      while (slots_[i].list != kNoCell) i = (i + 1) & mask;
      slots_[i] = slot;
    }
  }
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = SlotOf(key, mask);
  while (slots_[i].list != kNoCell) i = (i + 1) & mask;
  // The index is taken before the cell is added, when the size is exactly the place it will get.
  slots_[i] = Slot{key, static_cast<std::uint32_t>(cells_.size())};
  // Growing may move the cells, so a Cell pointer or reference held from before this call must not
  // be used after it.
  return cells_.emplace_back();
}

}  // namespace engine
