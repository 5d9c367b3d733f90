#pragma once

#include <cstdint>
#include <deque>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "engine/input/ScriptedPointer.h"
#include "players/RoadView.h"

class Field;

namespace game {

// A player with a person's limits, beside the perfect Bot: what difficulty is measured
// on. It plays through the pointer alone and aims by the picture (RoadView: the funnel
// and the open holes as the camera draws them, only while they are on screen). It acts
// on what it saw a reaction time ago (200 to 300 ms, drawn afresh for every movement),
// counts the columns between the funnel and the hole it wants on the picture, drags by
// its feel for the stick (a step a column, misjudged, corrected by what the picture
// shows after each move), moves its thumb at a bounded speed and lands a few pixels off
// where it meant to, dodges food coming down its lane, and taps the screens after
// reading them. Everything it draws comes from its own seed, so a seed replays a game.
class HumanPlayer {
 public:
  struct Options {
    std::uint64_t seed = 1;
  };

  HumanPlayer(engine::ScriptedPointer& pointer, Options options);

  // Decides the pointer for the coming frame.
  void BeforeFrame();

  // A person's figures, in CSS pixels of a phone 390 wide (scaled to the screen's width)
  // and seconds.
  static constexpr double kReactionMin = 0.2;
  static constexpr double kReactionMax = 0.3;
  static constexpr float kThumbSpeed = 600.0f;  // CSS px/s: the thumb's top speed, about 100 mm/s
  static constexpr float kAimNoise = 2.5f;      // CSS px: spread of where a movement ends...
  static constexpr float kAimSpread = 0.06f;    // ...and more the longer it is (a share of its length)
  // Fitts's law: an aimed movement takes a + b log2(1 + distance / target width) seconds.
  static constexpr double kFittsA = 0.1;
  static constexpr double kFittsB = 0.15;
  // How long the dropper seems to take to follow the stick, which a player waits for
  // before judging a move.
  static constexpr double kDropperLag = 0.15;

 private:
  void HandleScreens(bool running);
  void Tap(engine::Vec2 at);
  void StartSteering();
  void Steer(const Field& field, double now);
  // The view of `reaction_` ago (the newest one at least that old), or null.
  const RoadView::View* Recall(double now) const;
  // Where on the road (world x) the funnel should be, judged from a view `age` old.
  float Aim(const RoadView::View& view, double age) const;
  double DrawReaction() { return random_.Range(static_cast<float>(kReactionMin), static_cast<float>(kReactionMax)); }
  float Gaussian(float sd);
  float Px(float cssPixels) const;  // CSS px of the 390-wide phone in this screen's pixels

  engine::ScriptedPointer& pointer_;
  engine::Random random_;
  RoadView eyes_;
  std::deque<RoadView::View> seen_;
  engine::Ref<Field> field_;

  bool fingerDown_ = false;
  bool steering_ = false;
  bool lifting_ = false;      // the second half of a tap comes next frame
  double actAt_ = -1.0;       // when the pending tap, touch-down or lift happens (< 0: none)
  engine::Vec2 thumb_{0.0f};  // where the thumb is
  engine::Vec2 goal_{0.0f};   // where the thumb is going
  float restX_ = 0.0f;        // where the thumb came down
  float restY_ = 0.0f;
  bool moving_ = false;
  engine::Vec2 from_{0.0f};  // where the movement began
  double moveStart_ = 0.0;
  double moveSeconds_ = 0.1;
  double movedUntil_ = 0.0;  // when the last movement ended
  double reaction_ = 0.25;
  float gainError_ = 1.0f;  // how much the player over- or underrates one drag
  float feelShift_ = 0.0f;  // what the picture has taught the player about the stick (px)
  int aimedAt_ = 0;         // the column the last move went for
};

}  // namespace game
