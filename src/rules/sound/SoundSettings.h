#pragma once

#include <string_view>

// The player's mute choice, kept in the saved settings under "Muted" ("1" muted, "0"
// not) so it survives restarts. Anything else saved there (an old or broken value)
// reads as not muted.
class SoundSettings {
 public:
  static constexpr std::string_view kMutedKey = "Muted";

  static bool SavedMuted();
  // Mutes or unmutes the sound output and saves the choice.
  static void SetMuted(bool muted);
  // Gives the sound output the saved choice (at start-up).
  static void ApplySaved();
};
