#include "players/RoadView.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/Engine.h"
#include "engine/core/Ray.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "rules/field/Burger.h"
#include "rules/field/Field.h"
#include "rules/field/RoadBlock.h"
#include "rules/machine/Blob.h"
#include "rules/machine/Caret.h"
#include "rules/machine/Machine.h"

namespace game {

namespace {

// A tile of the road as a number: its column and row counted in drawn tiles.
long long TileKey(float x, float z, float width, float length) {
  const long long column = std::lround(x / width);
  const long long row = std::lround(z / length);
  return row * 64 + (column + 32);
}

// Where the dropper is drawn over the road: the middle of its mouth, the lowest of the
// meshes it is drawn with, where the pieces come out (what rises above it to catch food
// sways further with the machine's lean, and its frame reaches back to the machine).
bool DropperCentre(const engine::SceneObject& dropper, engine::Vec3& centre) {
  std::vector<engine::MeshRenderer*> renderers;
  dropper.GetComponentsInChildren<engine::MeshRenderer>(renderers);
  bool any = false;
  float lowest = 0.0f;
  for (const engine::MeshRenderer* renderer : renderers) {
    if (!renderer->Enabled() || renderer->GetMesh() == nullptr) continue;
    const engine::Aabb bounds = renderer->WorldBounds();
    if (any && bounds.Min().y >= lowest) continue;
    lowest = bounds.Min().y;
    centre = bounds.center;
    any = true;
  }
  return any;
}

}  // namespace

bool RoadView::Project(const engine::Camera& camera, engine::Vec3 world, Sight& sight, ReadBack readBack) {
  const engine::Vec3 screen = camera.WorldToScreenPoint(world);
  const engine::ScreenSize size = engine::Engine::Current().Screen();
  if (screen.z <= camera.NearClip() || screen.x < 0.0f || screen.y < 0.0f || screen.x > size.width ||
      screen.y > size.height)
    return false;
  sight.screen = {screen.x, screen.y};
  engine::Vec3 back = camera.ScreenToWorldPoint(screen);  // at the depth it is drawn at
  if (readBack == ReadBack::ontoTheRoad) {
    // The tile of the road the picture shows it over: where the line of sight through
    // it meets the road's surface.
    const engine::Ray ray = camera.ScreenPointToRay(screen);
    if (ray.direction.y >= -1e-4f) return false;  // above the horizon: over no tile
    back = ray.GetPoint((kRoadSurface - ray.origin.y) / ray.direction.y);
  }
  sight.x = back.x;
  sight.z = back.z;
  return true;
}

void RoadView::LearnRoad(const Field& field) {
  holes_.clear();
  stacked_.clear();
  firstOpen_ = 0;
  const engine::Vec3 size = field.BlockSize().Size();
  cellWidth_ = size.x > 0.0f ? size.x : 2.0f;
  cellLength_ = size.z > 0.0f ? size.z : 2.0f;
  const auto& children = field.GetTransform().Children();
  laidChildren_ = seenChildren_ = children.size();

  // The drawn tiles, and the rows and columns they span.
  std::set<long long> tiles;
  long long firstRow = 0, lastRow = -1, firstColumn = 0, lastColumn = -1;
  for (const engine::Transform* child : children) {
    if (child->Object().GetComponent<RoadBlock>() == nullptr) continue;
    const engine::Vec3 at = child->Position();
    const long long column = std::lround(at.x / cellWidth_);
    const long long row = std::lround(at.z / cellLength_);
    if (lastRow < firstRow) {
      firstRow = lastRow = row;
      firstColumn = lastColumn = column;
    }
    firstRow = std::min(firstRow, row);
    lastRow = std::max(lastRow, row);
    firstColumn = std::min(firstColumn, column);
    lastColumn = std::max(lastColumn, column);
    tiles.insert(TileKey(at.x, at.z, cellWidth_, cellLength_));
  }
  // The finish line spans its row: not a hole.
  long long finishRow = lastRow + 1;
  if (const engine::SceneObject* finish = field.FinishObject())
    finishRow = std::lround(finish->GetTransform().Position().z / cellLength_);
  for (long long row = firstRow; row <= lastRow; ++row) {
    if (row == finishRow) continue;
    for (long long column = firstColumn; column <= lastColumn; ++column) {
      const float x = static_cast<float>(column) * cellWidth_;
      const float z = static_cast<float>(row) * cellLength_;
      if (tiles.count(TileKey(x, z, cellWidth_, cellLength_)) == 0) holes_.push_back({x, 0.0f, z});
    }
  }
}

void RoadView::NoteStacks(const Field& field) {
  const auto& children = field.GetTransform().Children();
  if (children.size() == seenChildren_) return;
  seenChildren_ = children.size();
  for (std::size_t i = std::min(laidChildren_, children.size()); i < children.size(); ++i) {
    const Blob* blob = children[i]->Object().GetComponent<Blob>();
    if (blob == nullptr) continue;
    // Where the piece lands, not where it falls from: its cell.
    stacked_.insert(TileKey(blob->_targetPos.x, blob->_targetPos.z, cellWidth_, cellLength_));
  }
}

RoadView::View RoadView::Look(const Field& field) {
  View view;
  view.time = engine::Engine::Current().Clock().Now();
  if (field_.Get() != &field) {
    field_ = &field;
    LearnRoad(field);
  }
  view.cellWidth = cellWidth_;
  view.cellLength = cellLength_;
  const engine::Camera* camera = engine::Camera::Main();
  const Machine* machine = field.GetMachine();
  const Caret* caret = machine != nullptr ? machine->_caret.Get() : nullptr;
  if (camera == nullptr || caret == nullptr) return view;

  // The dropper is drawn by whatever the arm carrying the caret holds.
  const engine::Transform* arm = caret->GetTransform().Parent();
  engine::Vec3 dropper(0.0f);
  if (DropperCentre(arm != nullptr ? arm->Object() : caret->Object(), dropper))
    view.funnelSeen = Project(*camera, dropper, view.funnel, ReadBack::ontoTheRoad);

  NoteStacks(field);
  const float behind = camera->GetTransform().Position().z;
  while (firstOpen_ < holes_.size() && holes_[firstOpen_].z < behind) ++firstOpen_;
  for (std::size_t i = firstOpen_; i < holes_.size(); ++i) {
    const engine::Vec3& hole = holes_[i];
    if (stacked_.count(TileKey(hole.x, hole.z, cellWidth_, cellLength_)) != 0) continue;
    Sight sight;
    if (Project(*camera, hole, sight, ReadBack::ontoTheRoad)) {
      view.holes.push_back(sight);
    } else if (hole.z > behind + 400.0f) {
      break;  // far beyond the fog: so is every later row
    }
  }

  for (const Burger* burger : Burger::All()) {
    if (!burger->_active || burger->GetTransform().Parent() != &field.GetTransform()) continue;
    Food food;
    if (!Project(*camera, burger->GetTransform().Position(), food.at, ReadBack::atItsDepth)) continue;
    food.closingSpeed = Machine::kRunSpeed + burger->_speed;
    view.food.push_back(food);
  }
  return view;
}

}  // namespace game
