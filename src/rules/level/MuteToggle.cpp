/*
 * Flips the mute on a click and shows the matching icon, reading the state back from the audio
 * service each time instead of keeping a copy here.
 */
#include "rules/level/MuteToggle.h"

#include "engine/content/ComponentFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/Services.h"
#include "engine/ui/Button.h"
#include "rules/feel/GameFeel.h"
#include "rules/sound/SoundSettings.h"

void MuteToggle::DescribeFields(engine::ComponentFields<MuteToggle>& fields) {
  fields.Field("_soundOn", &MuteToggle::_soundOn).Required();
  fields.Field("_soundOff", &MuteToggle::_soundOff).Required();
}

void MuteToggle::Awake() {
  engine::Button* button = Object().GetComponent<engine::Button>();
  if (button == nullptr) button = &Object().AddComponent<engine::Button>();
  // A tap comes in through the button, so one is added above when the object has none.
  button->Clicked().Add(engine::Callback<>::Bind(this, &MuteToggle::Toggle));
  ShowState();
}

void MuteToggle::Toggle() {
  const bool muted = !engine::Services::Audio().Muted();
  SoundSettings::SetMuted(muted);
  // Coming back on, the tap itself is the first thing heard.
  if (!muted) GameFeel::ScreenTapped();
  ShowState();
}

void MuteToggle::ShowState() {
  const bool muted = engine::Services::Audio().Muted();
  for (const auto& [icon, shown] : {std::pair{&_soundOn, !muted}, std::pair{&_soundOff, muted}}) {
    engine::SceneObject* object = icon->Get();
    // Update comes through here every frame, so SetActive is called just when the icon's state has
    // to change.
    if (object != nullptr && object->ActiveSelf() != shown) object->SetActive(shown);
  }
}
