#pragma once

#include <vector>

#include "rules/sound/GameSound.h"

// How each of the game's sounds is made from the synthesiser's tones and noise: short
// (a second at most; the music's loop is MusicRecipe's), soft-edged, each normalised
// below full scale.
class SoundRecipes {
 public:
  static std::vector<float> Make(GameSound sound);
};
