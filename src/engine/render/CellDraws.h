#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshInstance.h"

namespace engine {

struct Material;
class Mesh;
class MeshRenderer;
class Scene;

// What the drawable renderers of one cell of the RendererGrid put on screen, built
// when the cell is first drawn and kept while nothing in it changes: their instances
// and bounds grouped by look (one run each), so a frame takes whole runs instead of
// visiting the renderers one by one. A move, a new colour or texture offset is written
// over its renderer's instance in place; a renderer joining, leaving, switched on or
// off or given another look has the cell built again when it is next drawn.
struct CellDraws {
  static constexpr std::uint32_t kNoBatch = 0xffffffffu;

  // The copies of one look (mesh, material, casts shadows) in the cell, in the order
  // the cell files their renderers.
  struct Run {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    bool castsShadows = true;
    bool shades = true;       // enters the shadow pass: casts, and its material is lit and not on top
    std::uint32_t first = 0;  // in instances and bounds
    std::uint32_t count = 0;
    // One renderer of the look, for its shared mesh and material (alive while the
    // cell is built: a renderer leaving has it built again).
    const MeshRenderer* sample = nullptr;
    std::uint32_t batch = kNoBatch;  // the draw list's guess at this look's batch
    // New at every build of the cell and every change written over one of the run's
    // instances, never the same twice in the grid's life: the same generation, the
    // same instances.
    std::uint64_t generation = 0;
  };

  bool built = false;
  const Scene* scene = nullptr;  // whose renderers it holds (the grid is the process's)
  std::uint64_t lastDrawn = 0;   // the grid's frame count when last visited
  Vec3 low{0.0f}, high{0.0f};    // around every instance's bounds (never smaller)
  std::vector<Run> runs;
  std::vector<MeshInstance> instances;
  std::vector<Aabb> bounds;

  Aabb Bounds() const { return Aabb::FromMinMax(low, high); }
  void Clear() {
    built = false;
    runs.clear();
    instances.clear();
    bounds.clear();
  }
};

}  // namespace engine
