/*
 * Makes road copies in plan order and hands them out in that same order. Begin fixes the plan, and
 * repeated LayMore calls extend made_ as a prefix of it, then build the grid in one further call.
 * TakeGrid has to come before Take for a piece to be reported as already in the grid. The cursor
 * next_ splits made_ into pieces settled and pieces still owned here, which Clear destroys.
 */
#include "rules/field/RoadPieces.h"

#include <algorithm>

#include "engine/content/Template.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "rules/field/Field.h"

void RoadPieces::Begin(engine::Scene& scene, const engine::TemplateRef<Field>& level) {
  Clear();
  if (!level.IsSet() || level.Get()->Objects().empty()) return;
  scene_ = &scene;
  level_ = level.Get();
  // Placed as Template::Instantiate(scene) places the field's root.
  const engine::PreparedObject& root = level_->Objects().front();
  standIn_.emplace(scene, "(road ahead)");
  engine::Transform& standIn = standIn_->GetTransform();
  standIn.SetLocalPosition(root.position);
  standIn.SetLocalRotation(root.rotation);
  standIn.SetLocalScale(root.scale);
  Field::PlanRoad(level, plan_);
  made_.reserve(plan_.size());
}

// The comparison is exact, so the smallest difference in placement refuses the whole set.
bool RoadPieces::PlacedFor(const engine::Transform& field) const {
  if (!standIn_ || field.Parent() != nullptr) return false;
  const engine::Transform& standIn = standIn_->GetTransform();
  return field.LocalPosition() == standIn.LocalPosition() && field.LocalRotation() == standIn.LocalRotation() &&
         field.LocalScale() == standIn.LocalScale();
}

void RoadPieces::LayMore(std::size_t most) {
  if (scene_ == nullptr || !standIn_ || most == 0) return;
  if (made_.size() == plan_.size()) {
    // The grid in a frame of its own, after the last piece's.
    if (gridMade_) return;
    gridMade_ = true;
    Field::PlanRoadGrid(engine::TemplateRef<Field>(level_), grid_);
    for (std::size_t i = 0; i < plan_.size(); ++i)
      if (plan_[i].inGrid)
        if (auto cell = grid_.find(plan_[i].cell); cell != grid_.end()) cell->second = made_[i];
    return;
  }
  // With 1000 planned, 990 made and most at 50, this call stops at 1000 and the grid waits for the
  // next call.
  const std::size_t end = std::min(plan_.size(), made_.size() + most);
  while (made_.size() < end) {
    const RoadPiece& piece = plan_[made_.size()];
    made_.emplace_back(&piece.source->InstantiateAsleep(*scene_, standIn_->GetTransform(), piece.at));
  }
}

RoadGrid RoadPieces::TakeGrid() {
  // Noted before the move empties grid_. gridMade_ stays set, so LayMore does not build a second
  // grid.
  gridTaken_ = gridMade_ && !grid_.empty();
  return std::move(grid_);
}

engine::SceneObject* RoadPieces::Take(const engine::Template* source, engine::Vec3 at, engine::Vec2 cell,
                                      bool* inGrid) {
  if (inGrid != nullptr) *inGrid = false;
  const std::size_t end = std::min(made_.size(), next_ + kLookAhead);
  for (std::size_t i = next_; i < end; ++i) {
    if (plan_[i].source != source || plan_[i].at != at) continue;
    engine::SceneObject* piece = made_[i].Get();
    // next_ stays put here, so this piece is left for a later Take or Clear to pass over or
    // destroy.
    if (piece == nullptr || piece->ActiveSelf()) return nullptr;  // destroyed, or switched on by someone
    // If next_ is 10 and the match is at 11, piece 10 is destroyed and next_ becomes 12.
    DestroyMade(next_, i);
    next_ = i + 1;
    ++taken_;
    if (inGrid != nullptr) *inGrid = gridTaken_ && plan_[i].inGrid && plan_[i].cell == cell;
    return piece;
  }
  return nullptr;
}

void RoadPieces::DestroyMade(std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i)
    if (engine::SceneObject* piece = made_[i].Get(); piece != nullptr && scene_ != nullptr) scene_->Destroy(*piece);
}

void RoadPieces::Clear() {
  // Runs while scene_ is still set, as DestroyMade needs it; starting at next_ spares the pieces
  // already taken.
  DestroyMade(next_, made_.size());
  scene_ = nullptr;
  level_ = nullptr;
  standIn_.reset();
  plan_.clear();
  grid_ = RoadGrid();
  gridMade_ = false;
  gridTaken_ = false;
  made_.clear();
  next_ = 0;
  taken_ = 0;
}
