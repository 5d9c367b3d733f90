/*
 * Carries the mute choice between the saved settings and the sound output.
 */
#include "rules/sound/SoundSettings.h"

#include "engine/services/Services.h"

bool SoundSettings::SavedMuted() { return engine::Services::Settings().GetString(kMutedKey) == "1"; }

void SoundSettings::SetMuted(bool muted) {
  engine::Services::Audio().SetMuted(muted);
  engine::Services::Settings().SetString(kMutedKey, muted ? "1" : "0");
}

// Bypasses SetMuted, so applying the choice writes nothing back.
void SoundSettings::ApplySaved() { engine::Services::Audio().SetMuted(SavedMuted()); }
