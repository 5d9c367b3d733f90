#include "engine/backend/web/WebAudio.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/audio/Voice.h"
#include "engine/core/Log.h"

namespace {

// Makes the page's sound output, Module.roadfillAudio; returns 0 where the browser has
// no Web Audio or refuses a context. Its methods take the C++ side's calls; none throws.
//   clip(id, samples, count, rate)  keeps a clip (count floats at HEAPF32[samples / 4])
//   play(id, gain, pitch)           a voice, when the context runs (not before the unlock)
//   mute(muted)                     stops every voice and sets the mix's gain
//   pause(paused)                   suspends the context; resumes it if it was unlocked
// clang-format off
EM_JS(int, roadfill_audio_open, (int mostVoices, float mixGain), {
  var quietly = function(promise) { if (promise && promise.catch) promise.catch(function() {}); };
  var ctx;
  try {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    ctx = new Context();
    // A limiter after the mix, as the desktop has: a crowd of sounds never clips.
    var limiter = ctx.createDynamicsCompressor();
    limiter.threshold.value = -1;
    limiter.knee.value = 0;
    limiter.ratio.value = 20;
    limiter.attack.value = 0.003;
    limiter.release.value = 0.08;
    limiter.connect(ctx.destination);
    var mix = ctx.createGain();
    mix.gain.value = mixGain;
    mix.connect(limiter);
  } catch (e) {
    return 0;
  }
  var voices = [];
  var clips = [];
  var audio = { ctx: ctx, voices: voices, clips: clips, touched: false, paused: false };
  var stop = function(voice) {
    try { voice.stop(); } catch (e) {}
  };
  audio.clip = function(id, samples, count, rate) {
    clips[id] = null;
    if (count <= 0) return 1;
    try {
      var clip = ctx.createBuffer(1, count, rate);
      clip.getChannelData(0).set(HEAPF32.subarray(samples >> 2, (samples >> 2) + count));
      clips[id] = clip;
      return 1;
    } catch (e) {
      return 0;
    }
  };
  audio.play = function(id, gain, pitch) {
    if (!clips[id] || ctx.state !== "running") return;
    try {
      var voice = ctx.createBufferSource();
      voice.buffer = clips[id];
      voice.playbackRate.value = pitch;
      var level = ctx.createGain();
      level.gain.value = gain;
      voice.connect(level);
      level.connect(mix);
      voice.onended = function() {
        var at = voices.indexOf(voice);
        if (at >= 0) voices.splice(at, 1);
      };
      voice.start();
      voices.push(voice);
      // The voice that started longest ago gives way.
      if (voices.length > mostVoices) stop(voices.shift());
    } catch (e) {
    }
  };
  audio.mute = function(muted) {
    mix.gain.value = muted ? 0 : mixGain;
    if (muted) voices.splice(0).forEach(stop);
  };
  var wake = function() {
    if (!audio.touched || audio.paused || ctx.state === "running") return;
    try { quietly(ctx.resume()); } catch (e) {}
  };
  audio.pause = function(paused) {
    audio.paused = paused;
    if (!paused) return wake();
    try { quietly(ctx.suspend()); } catch (e) {}
  };
  // Chrome on a phone lets audio start at the end of a touch, not its start; a mouse
  // press or a key does it on a desktop. Each one tries again, as iOS may suspend the
  // context itself (a call, another app's sound).
  var unlock = function() {
    audio.touched = true;
    wake();
  };
  ["touchend", "mousedown", "keydown"].forEach(function(type) { document.addEventListener(type, unlock, true); });
  Module["roadfillAudio"] = audio;
  return 1;
});

EM_JS(int, roadfill_audio_clip, (int id, const float* samples, int count, int rate), {
  return Module["roadfillAudio"].clip(id, samples, count, rate);
});

EM_JS(void, roadfill_audio_play, (int id, float gain, float pitch), {
  Module["roadfillAudio"].play(id, gain, pitch);
});

EM_JS(void, roadfill_audio_mute, (int muted), {
  Module["roadfillAudio"].mute(muted !== 0);
});

EM_JS(void, roadfill_audio_pause, (int paused), {
  Module["roadfillAudio"].pause(paused !== 0);
});
// clang-format on

}  // namespace

namespace engine {

WebAudio::WebAudio() : open_(roadfill_audio_open(kLiveVoices, kLiveMasterGain) != 0) {
  if (!open_) Log::Warning("audio: this browser has no Web Audio; the game plays silent");
}

void WebAudio::Register(std::string_view name, const std::vector<float>& samples) {
  auto found = clips_.find(name);
  const int id = found != clips_.end() ? found->second : static_cast<int>(clips_.size());
  clips_.insert_or_assign(std::string(name), id);
  if (!open_) return;  // remembered, never played
  std::vector<float> clean(std::min<std::size_t>(samples.size(), INT_MAX));
  std::transform(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(clean.size()), clean.begin(),
                 [](float s) { return std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f; });
  if (roadfill_audio_clip(id, clean.data(), static_cast<int>(clean.size()), kSampleRate) == 0) {
    Log::Warning("audio: the sound " + std::string(name) + " does not load; it plays silent");
  }
}

bool WebAudio::Has(std::string_view name) const { return clips_.find(name) != clips_.end(); }

void WebAudio::Play(std::string_view name, float gain, float pitch) {
  if (!open_ || muted_ || paused_) return;
  auto found = clips_.find(name);
  if (found == clips_.end()) return;
  roadfill_audio_play(found->second, Voice::SaneGain(gain), Voice::SanePitch(pitch));
}

void WebAudio::SetMuted(bool muted) {
  muted_ = muted;
  if (open_) roadfill_audio_mute(muted ? 1 : 0);
}

void WebAudio::SetPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  if (open_) roadfill_audio_pause(paused ? 1 : 0);
}

}  // namespace engine
