#pragma once

#include "engine/scene/Behaviour.h"

namespace engine {
template <class T>
class ComponentFields;
class Image;
}  // namespace engine

// A screen-filling cover over the level changes. From the end screen's tap (or the
// app's start) the old field is gone for a few frames before the next one is built:
// the cover hides them whole, stays for the new level's first drawn frame (the camera
// settles on the machine then) and fades out. It sits above every other overlay
// element and only reads the game.
class LevelCover final : public engine::Behaviour {
 public:
  // Seconds the fade out takes once the new level is drawn.
  float fadeSeconds = 0.22f;

  void Awake() override;
  void Update() override;

  // How much of the cover shows: 1 hides the world, 0 is gone.
  float Opacity() const { return _opacity; }

  static void DescribeFields(engine::ComponentFields<LevelCover>& fields);

 private:
  void Show();

  float _opacity = 1.0f;
  // Frames still to hold at full cover after the build: the new level's first frame.
  int _holdFrames = 1;
  float _baseAlpha = 1.0f;
};
