#include "players/HumanPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "rules/field/Field.h"
#include "rules/joystick/JoystickWidget.h"
#include "rules/level/Level.h"
#include "rules/level/UI.h"
#include "rules/machine/Machine.h"

namespace game {

namespace {

constexpr int kFingerId = 1;
constexpr float kPhoneWidthCss = 390.0f;
constexpr double kMemorySeconds = 1.0;  // views kept: more than the longest reaction
constexpr float kRoadHalfWidthTiles = 2.0f;

}  // namespace

HumanPlayer::HumanPlayer(engine::ScriptedPointer& pointer, Options options)
    : pointer_(pointer), random_(options.seed ^ 0x9e3779b97f4a7c15ULL) {
  pointer_.SetTouchSupported(true);  // a phone
  gainError_ = random_.Range(0.85f, 1.15f);
  reaction_ = DrawReaction();
}

float HumanPlayer::Px(float cssPixels) const {
  return cssPixels * static_cast<float>(engine::Engine::Current().Screen().width) / kPhoneWidthCss;
}

float HumanPlayer::Gaussian(float sd) {
  // Box-Muller on the player's own source, so the noise is the same on every platform.
  const float u = std::max(random_.Value(), 1e-7f);
  const float v = random_.Value();
  return sd * std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
}

void HumanPlayer::Tap(engine::Vec2 at) {
  pointer_.TouchDown(kFingerId, at);
  fingerDown_ = true;
  lifting_ = true;
}

void HumanPlayer::BeforeFrame() {
  const double now = engine::Engine::Current().Clock().Now();
  if (lifting_) {  // the second half of a tap
    pointer_.TouchUp(kFingerId);
    fingerDown_ = lifting_ = false;
    return;
  }
  Level* level = Level::Instance();
  Field* field = level != nullptr ? level->Field() : nullptr;
  // Nothing to see before the first level is built (and asking the screens for
  // themselves any earlier would change the order of the game's own log).
  if (field == nullptr) return;
  if (field_.Get() != field) {  // a new level: nothing seen of it yet
    field_ = field;
    seen_.clear();
    moving_ = false;
  }
  const bool running = field->State() == Field::MyState::go && field->GetMachine() != nullptr;

  if (steering_ && !running) {  // the machine has stopped: the thumb comes off, a moment later
    if (actAt_ < 0.0) actAt_ = now + DrawReaction();
    if (now < actAt_) return;
    pointer_.TouchUp(kFingerId);
    fingerDown_ = steering_ = false;
    actAt_ = -1.0;
    return;
  }
  if (!running) {
    HandleScreens(running);
    return;
  }
  if (!steering_) {  // the run has started: the thumb goes down after a reaction time
    if (actAt_ < 0.0) actAt_ = now + DrawReaction();
    if (now < actAt_) return;
    actAt_ = -1.0;
    StartSteering();
    return;
  }
  Steer(*field, now);
}

void HumanPlayer::HandleScreens(bool running) {
  Script::UI* ui = Script::UI::Instance();
  if (ui == nullptr || running || !ui->WaitsForTap()) {
    actAt_ = -1.0;
    return;
  }
  const double now = engine::Engine::Current().Clock().Now();
  // A screen is read before it is tapped: longer for an end panel, whose block of text
  // and button come up two seconds after it.
  if (actAt_ < 0.0) actAt_ = now + (ui->ShowsEndScreen() ? random_.Range(2.3f, 3.2f) : random_.Range(0.6f, 1.4f));
  if (now < actAt_) return;
  actAt_ = -1.0;
  const engine::ScreenSize screen = engine::Engine::Current().Screen();
  Tap({screen.width * (0.5f + random_.Range(-0.12f, 0.12f)), screen.height * (0.35f + random_.Range(-0.08f, 0.08f))});
}

void HumanPlayer::StartSteering() {
  const engine::ScreenSize screen = engine::Engine::Current().Screen();
  // The thumb rests low on the screen, near the middle.
  thumb_ = {screen.width * 0.5f + Gaussian(Px(20.0f)), screen.height * 0.22f + Gaussian(Px(15.0f))};
  goal_ = thumb_;
  restX_ = thumb_.x;
  restY_ = thumb_.y;
  feelShift_ = 0.0f;
  aimedAt_ = 0;
  pointer_.TouchDown(kFingerId, thumb_);
  fingerDown_ = steering_ = true;
  moving_ = false;
  movedUntil_ = engine::Engine::Current().Clock().Now();
}

const RoadView::View* HumanPlayer::Recall(double now) const {
  const RoadView::View* found = nullptr;
  for (const RoadView::View& view : seen_) {
    if (view.time > now - reaction_ + 1e-9) break;
    found = &view;
  }
  return found;
}

float HumanPlayer::Aim(const RoadView::View& view, double age) const {
  const float speed = Machine::kRunSpeed;                                 // how fast the road comes, as it looks
  const float funnelZ = view.funnel.z + speed * static_cast<float>(age);  // where it is by now
  const float width = view.cellWidth;
  const float length = view.cellLength;
  auto clampToRoad = [&](float x) { return std::clamp(x, -kRoadHalfWidthTiles * width, kRoadHalfWidthTiles * width); };

  // The next hole still ahead of (or under) the funnel; of two in its row, the nearer.
  const RoadView::Sight* next = nullptr;
  for (const RoadView::Sight& hole : view.holes) {
    if (hole.z + 0.3f * length < funnelZ) continue;                  // passed
    if (next != nullptr && hole.z > next->z + 0.5f * length) break;  // rows come in order
    if (next == nullptr || std::abs(hole.x - view.funnel.x) < std::abs(next->x - view.funnel.x)) next = &hole;
  }
  float want = next != nullptr ? next->x : view.funnel.x;
  const float holeIn = next != nullptr ? (next->z - funnelZ) / speed : 1e9f;

  // Food coming down the lane the funnel is wanted in is dodged into a free lane beside
  // it, unless the hole there arrives with it (a hole is worth more than a burger).
  auto threatens = [&](float lane) {
    for (const RoadView::Food& food : view.food) {
      const float in = (food.at.z - funnelZ) / food.closingSpeed;
      if (in < -0.05f || in > 0.9f || std::abs(food.at.x - lane) > 0.6f * width) continue;
      if (next != nullptr && std::abs(lane - next->x) < 0.5f * width && std::abs(holeIn - in) < 0.35f) continue;
      return true;
    }
    return false;
  };
  if (threatens(want)) {
    for (float step : {1.0f, -1.0f, 2.0f, -2.0f}) {
      const float lane = clampToRoad(want + step * width);
      if (std::abs(lane - want) > 0.5f * width && !threatens(lane)) {
        want = lane;
        break;
      }
    }
  }
  return clampToRoad(want);
}

void HumanPlayer::Steer(const Field& field, double now) {
  seen_.push_back(eyes_.Look(field));
  while (!seen_.empty() && seen_.front().time < now - kMemorySeconds) seen_.pop_front();

  if (moving_) {
    // A smooth aimed movement (minimum jerk): slow off, fastest halfway, slow in.
    const double t = std::clamp((now - moveStart_) / moveSeconds_, 0.0, 1.0);
    const float s = static_cast<float>(t * t * t * (10.0 - 15.0 * t + 6.0 * t * t));
    thumb_ = from_ + (goal_ - from_) * s;
    if (t >= 1.0) {
      moving_ = false;
      movedUntil_ = now;
    }
    pointer_.TouchMove(kFingerId, thumb_);
    return;
  }

  // A correction waits until the player has seen what the last movement did (and the
  // dropper takes a moment to follow the stick, which a player gets used to).
  const RoadView::View* seen = Recall(now);
  if (seen == nullptr || !seen->funnelSeen || seen->time < movedUntil_ + kDropperLag) return;
  // Columns as a player counts them on the picture: road tiles from the middle one.
  const float width = seen->cellWidth;
  const int wanted = static_cast<int>(std::lround(Aim(*seen, now - seen->time) / width));
  const int shown = static_cast<int>(std::lround(seen->funnel.x / width));
  if (wanted == shown) return;

  // The player's feel for the stick: each column a step of the drag from where the base
  // is drawn (a quarter of the stick's reach, over- or underrated), aiming at the
  // middle of the step. A move that left the dropper a column off says the feel is off:
  // it is nudged half a step the way the picture says.
  const JoystickWidget* joystick = JoystickWidget::Instance();
  const float radius = joystick != nullptr && joystick->radius > 0.0f ? joystick->radius : Px(130.0f);
  const float step = radius * 0.1f / Machine::SidewaysColumns(0.1f) * gainError_;
  const float base = joystick != nullptr ? joystick->GetTransform().Position().x : restX_;
  if (aimedAt_ == wanted) feelShift_ += static_cast<float>(wanted - shown) * step * 0.5f;
  aimedAt_ = wanted;
  const engine::ScreenSize screen = engine::Engine::Current().Screen();
  goal_.x = base + (static_cast<float>(wanted) + 0.5f) * step + feelShift_;
  goal_.y = restY_;  // it drifts about its resting height
  // Where a movement ends spreads with its length, from a few pixels for a nudge.
  const float spread = Px(kAimNoise) + kAimSpread * glm::length(goal_ - thumb_);
  goal_ += engine::Vec2(Gaussian(spread), Gaussian(spread));
  goal_.x = std::clamp(goal_.x, 1.0f, static_cast<float>(screen.width) - 1.0f);
  goal_.y = std::clamp(goal_.y, 1.0f, static_cast<float>(screen.height) - 1.0f);
  // Fitts's law for its time (longer and finer moves take longer: the target is a
  // column wide), at no more than the thumb's top speed.
  const float distance = glm::length(goal_ - thumb_);
  const double fitts = kFittsA + kFittsB * std::log2(1.0 + distance / std::max(step, 1.0f));
  const double atTopSpeed = 1.875 * distance / Px(kThumbSpeed);  // minimum jerk peaks at 1.875 x the mean
  moveSeconds_ = std::max({fitts, atTopSpeed, 1e-3});
  moveStart_ = now;
  from_ = thumb_;
  moving_ = true;
  reaction_ = DrawReaction();
}

}  // namespace game
