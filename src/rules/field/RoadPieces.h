#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/scene/SceneObject.h"
#include "rules/field/RoadGrid.h"

namespace engine {
class Scene;
class Template;
}  // namespace engine
class Field;

// One piece of a road: a copy of `source` whose root stands at `at`; for a road block,
// the cell of the road grid it fills.
struct RoadPiece {
  const engine::Template* source = nullptr;
  engine::Vec3 at{0.0f};
  bool inGrid = false;
  engine::Vec2 cell{0.0f};
};

// The pieces of a level's road made ahead of its build, a few a frame while the end
// screen is up, so the frame that builds the level adopts them instead of making
// thousands of copies: the road's cells, kerbs and rails, each copy switched off at the
// root (nothing in it wakes, draws or is found) until the field takes it. Which cells
// are holes is known only as the road is laid (a level may draw its rows at random), so
// a block is made for every cell and a hole's is thrown away. The field takes a piece
// only when it is the copy it would make at the place it would make it; whatever it
// does not find here it makes itself, as with nothing laid ahead. Each copy is placed
// as it would be under the field (a stand-in standing where the level's template puts
// its field), so adopting it is a re-parent that keeps its local placement: no world
// placement is read, and it stands to the bit where a copy made in the frame would.
// Once every piece is made, the road grid is made too, every cell entered and holding
// its block (a hole's the field empties).
class RoadPieces {
 public:
  RoadPieces() = default;
  RoadPieces(const RoadPieces&) = delete;
  RoadPieces& operator=(const RoadPieces&) = delete;
  // What is left goes with the scene (its owner clears it when it is destroyed).
  ~RoadPieces() = default;

  // Plans the road of `level` in scene, destroying what was laid for another level.
  void Begin(engine::Scene& scene, const engine::TemplateRef<Field>& level);
  // Makes up to `most` more of the planned pieces; once all are made, the road grid.
  void LayMore(std::size_t most);
  // Pieces are planned for this level (laid or not).
  bool IsFor(const engine::Template* level) const { return level != nullptr && level_ == level; }
  // The field they were placed for stands as `field` does (the same local placement,
  // no parent): what adopting them without their world placement needs.
  bool PlacedFor(const engine::Transform& field) const;
  // The next piece if it is a laid copy of `source` at `at`, switched off at the root
  // and placed for the field; the pieces before it, which the road did not take (holes'
  // blocks), are destroyed. nullptr when the next few pieces hold no such copy.
  // `inGrid`, when given, is told whether the grid handed over (TakeGrid) holds the
  // piece at `cell` already.
  engine::SceneObject* Take(const engine::Template* source, engine::Vec3 at, engine::Vec2 cell = {},
                            bool* inGrid = nullptr);
  // The road grid made ahead (Field::PlanRoadGrid, each block's cell holding it), handed
  // over once; empty when it is not made yet.
  RoadGrid TakeGrid();
  // Destroys every piece not taken and forgets the plan.
  void Clear();

  std::size_t Planned() const { return plan_.size(); }
  std::size_t Laid() const { return made_.size(); }
  std::size_t Taken() const { return taken_; }

  // How far past the next piece Take looks: a hole skips its block, and a row has five.
  static constexpr std::size_t kLookAhead = 8;

 private:
  void DestroyMade(std::size_t from, std::size_t to);

  engine::Scene* scene_ = nullptr;
  const engine::Template* level_ = nullptr;
  // Where the level's field will stand (its template's own placement): the pieces are
  // placed under it, then taken to the root. No part of the scene: nothing finds it.
  std::optional<engine::SceneObject> standIn_;
  std::vector<RoadPiece> plan_;
  RoadGrid grid_;
  bool gridMade_ = false;
  bool gridTaken_ = false;
  std::vector<engine::Ref<engine::SceneObject>> made_;  // made_[i] is the copy for plan_[i]
  std::size_t next_ = 0;                                // the first piece neither taken nor skipped
  std::size_t taken_ = 0;
};
