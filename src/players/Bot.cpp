#include "players/Bot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "rules/field/Burger.h"
#include "rules/field/Field.h"
#include "rules/field/RoadRow.h"
#include "rules/joystick/JoystickWidget.h"
#include "rules/level/Level.h"
#include "rules/level/UI.h"
#include "rules/machine/Blob.h"
#include "rules/machine/Caret.h"
#include "rules/machine/Machine.h"

namespace game {

namespace {

constexpr int kFingerId = 1;
constexpr int kMinColumn = -2;
constexpr int kMaxColumn = 2;

// The joystick deflection that puts the dropper over column c: the middle of the
// deflections whose quarter-columns floor to c, and past the clamp for the rightmost.
float DeflectionFor(int column) {
  if (column == 0) return 0.0f;
  if (column >= kMaxColumn) return 0.55f;
  return (static_cast<float>(column) + 0.5f) / 4.0f;
}

bool IsOpenHole(const Field& field, engine::Vec2 cell) {
  const auto& road = field.Road();
  auto found = road.find(cell);
  if (found == road.end()) return false;  // off the road
  const engine::SceneObject* object = found->second.Get();
  if (object == nullptr) return true;  // a hole nobody has dropped into
  const Blob* blob = object->GetComponent<Blob>();
  return blob != nullptr && blob->level < field.MaxBlobLevel;
}

}  // namespace

Bot::Bot(engine::ScriptedPointer& pointer, Options options) : pointer_(pointer), options_(options) {
  pointer_.SetTouchSupported(true);  // a phone
}

void Bot::Tap() {
  if (fingerDown_) {
    pointer_.TouchUp(kFingerId);
    fingerDown_ = false;
    return;
  }
  const engine::ScreenSize screen = engine::Engine::Current().Screen();
  pointer_.TouchDown(kFingerId, {screen.width * 0.5f, screen.height * 0.5f});
  fingerDown_ = true;
}

void Bot::BeforeFrame() {
  Level* level = Level::Instance();
  Field* field = level != nullptr ? level->Field() : nullptr;
  // Nothing to see before the first level is built (and asking the screens for
  // themselves any earlier would change the order of the game's own log).
  if (field == nullptr && !fingerDown_) return;
  Script::UI* ui = Script::UI::Instance();
  const bool running = field != nullptr && field->State() == Field::MyState::go;

  if (steering_ && !running) {  // the finish: let go
    pointer_.TouchUp(kFingerId);
    fingerDown_ = false;
    steering_ = false;
    waitFrames_ = options_.tapDelayFrames;
    return;
  }
  if (fingerDown_ && !steering_) {  // the second half of a tap
    Tap();
    waitFrames_ = options_.tapDelayFrames;
    return;
  }
  if (ui != nullptr && ui->WaitsForTap() && !running) {
    if (waitFrames_ > 0) {
      --waitFrames_;
    } else {
      Tap();
    }
    return;
  }
  if (!running || field->GetMachine() == nullptr) return;
  if (!steering_) {
    const engine::ScreenSize screen = engine::Engine::Current().Screen();
    base_ = {screen.width * 0.5f, screen.height * 0.3f};
    pointer_.TouchDown(kFingerId, base_);
    fingerDown_ = true;
    steering_ = true;
    return;
  }
  if (options_.steer) Steer(*field, *field->GetMachine());
}

void Bot::FindFood(const Field& field) {
  food_.clear();
  for (const Burger* burger : Burger::All())
    if (burger->_active && burger->GetTransform().Parent() == &field.GetTransform()) food_.push_back(burger);
}

void Bot::Steer(const Field& field, const Machine& machine) {
  FindFood(field);
  const int column = ChooseColumn(field, machine);
  const JoystickWidget* joystick = JoystickWidget::Instance();
  const float radius = joystick != nullptr ? joystick->radius : 0.0f;
  pointer_.TouchMove(kFingerId, base_ + engine::Vec2(DeflectionFor(column) * radius, 0.0f));
  food_.clear();  // no pointer into the scene outlives the frame
}

// Works out, frame by frame, which rows the dropper will cross during its next glide
// cycle (the column only changes when a cycle ends), and picks the earliest open hole
// it can stay over for the two frames a stack needs.
int Bot::ChooseColumn(const Field& field, const Machine& machine) const {
  const double dt = engine::Engine::Current().Clock().TargetFrameTime();
  const float step = static_cast<float>(dt) * 5.0f;
  const float t0 = machine._t >= 1.0f ? 0.0f : machine._t;
  const int untilSwitch = std::max(1, static_cast<int>(std::ceil((1.0f - t0) / step - 1e-4f)));
  const int cycle = std::max(1, static_cast<int>(std::ceil(1.0f / step - 1e-4f)));
  const float bz = machine._blockSize.z > 0.0f ? machine._blockSize.z : field.BlockSize().Size().z;
  auto rowAt = [&](int frame) {
    const float z = machine._distance.z + static_cast<float>(frame * dt) * Machine::kRunSpeed + machine._machineDelta.z;
    return RoadRow::Saturate((z + bz) / bz);
  };

  // Rows of the next cycle, with the frames spent on each.
  std::vector<std::pair<int, int>> rows;
  for (int f = untilSwitch; f < untilSwitch + cycle; ++f) {
    const int r = rowAt(f);
    if (rows.empty() || rows.back().first != r) rows.push_back({r, 0});
    ++rows.back().second;
  }
  const int current = machine._cx;
  auto best = [&](int row, bool needSafe) -> int {
    int pick = 99;
    for (int c = kMinColumn; c <= kMaxColumn; ++c) {
      if (!IsOpenHole(field, {static_cast<float>(c), static_cast<float>(row)})) continue;
      if (needSafe && FoodThreatens(field, machine, c)) continue;
      if (pick == 99 || std::abs(c - current) < std::abs(pick - current)) pick = c;
    }
    return pick;
  };
  for (const auto& [row, frames] : rows) {
    if (frames < 2) continue;
    if (int c = best(row, true); c != 99) return c;
  }
  // Nothing to fill in the next cycle: wait over the next hole further on.
  for (int ahead = 1; ahead <= 4; ++ahead) {
    if (int c = best(rows.back().first + ahead, true); c != 99) return c;
  }
  for (int c : {0, 1, -1, 2, -2})
    if (!FoodThreatens(field, machine, c)) return c;
  return 0;
}

// A burger in flight down this column that reaches the dropper within the next cycle.
bool Bot::FoodThreatens(const Field& field, const Machine& machine, int column) const {
  const Caret* caret = machine._caret.Get();
  if (caret == nullptr) return false;
  const float sx = field.BlockSize().Size().x;
  const float caretZ = caret->GetTransform().Position().z;
  for (const Burger* burger : food_) {
    const engine::Vec3 at = burger->GetTransform().Position();
    if (static_cast<int>(std::lround(at.x / sx)) != column) continue;
    const float closing = Machine::kRunSpeed + burger->_speed;
    const float seconds = (at.z - caretZ) / closing;
    if (seconds > -0.1f && seconds < 0.5f) return true;
  }
  return false;
}

}  // namespace game
