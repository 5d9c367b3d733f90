#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Ref.h"

class Field;

namespace game {

// How one level's run ended, as the field judged it at the finish.
struct Outcome {
  int level = 0;  // as shown to the player (index + 1)
  bool won = false;
  float progress = 0.0f;
  int holesFilled = 0;
  int holesTotal = 0;
  int eaten = 0;
  std::uint64_t frames = 0;  // from the field's build to the finish

  // {"level":1,"outcome":"won","progress":0.83,...}
  std::string ToJson() const;
};

// Watches the current field from frame to frame and reports each finish once.
class OutcomeWatcher {
 public:
  // Call after every frame; an outcome on the frame its field crosses the finish.
  std::optional<Outcome> AfterFrame();

 private:
  engine::Ref<Field> field_;
  std::uint64_t builtAtFrame_ = 0;
  bool reported_ = false;
};

}  // namespace game
