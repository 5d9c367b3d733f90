#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Audio.h"

namespace engine {

// The browser's live sound output, on Web Audio: one AudioContext for the page, each
// registered clip an AudioBuffer, each play a buffer source through its own gain into
// the mix (kLiveMasterGain, then a limiter for when many sounds meet). At most
// kLiveVoices play at once; the one that started longest ago gives way. It behaves as
// the desktop's OpenAlAudio does.
//
// Browsers keep a page's audio suspended until the player touches, clicks or types
// (Chrome on a phone: the end of a touch). The page resumes the context on each
// touchend, mousedown and keydown on the document while it is not running and the game
// is not paused. What the game asks for before that is not heard: no queue bursts out
// at the first touch.
//
// A browser without Web Audio (or one that refuses a context) leaves it silent: every
// call still works and does nothing.
class WebAudio final : public Audio {
 public:
  WebAudio();
  WebAudio(const WebAudio&) = delete;
  WebAudio& operator=(const WebAudio&) = delete;

  // The page gave it an AudioContext.
  bool IsOpen() const { return open_; }

  void Register(std::string_view name, const std::vector<float>& samples) override;
  bool Has(std::string_view name) const override;
  void Play(std::string_view name, float gain, float pitch) override;
  // Muting stops what plays, at once, and sets the mix's gain to 0.
  void SetMuted(bool muted) override;
  bool Muted() const override { return muted_; }
  // Suspends the context (what plays holds) and resumes it afterwards.
  void SetPaused(bool paused) override;

 private:
  bool open_ = false;
  // The page's clips are numbered in order of registration; a name registered again
  // keeps its number and gets the new clip.
  std::map<std::string, int, std::less<>> clips_;
  bool muted_ = false;
  bool paused_ = false;
};

}  // namespace engine
