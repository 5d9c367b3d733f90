#pragma once

namespace engine {
class SceneObject;
}  // namespace engine

// What the player hears and sees besides the rules at each event of a run: the sound,
// and where it helps a squash, a pop or a shake of the picture. Game code makes one
// call at the point of the event; the tuning of all of it is here. None of it changes
// a position, a timing or a count the game's rules read.
class GameFeel {
 public:
  static void StackDropped();
  // A filler piece landed at stack level `level`; completesHole: it is the top one.
  static void BlobLanded(engine::SceneObject& blob, int level, bool completesHole);
  static void HoleCompleted();
  // Food was eaten; eater: what is drawn of the character (his figure), which lights up.
  static void FoodEaten(engine::SceneObject* eater);
  static void FinishCrossed();
  static void JumpOff();
  static void FallOff();
  // Salute burst number `burst` (0, 1, ...): each a little different in pitch.
  static void Firework(int burst);
  // The coin total shows a new value.
  static void CoinCounted(engine::SceneObject& total);
  // A tap on the start prompt or an end screen.
  static void ScreenTapped();
};
