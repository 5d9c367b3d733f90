/*
 * Plays named clips through a fixed pool of OpenAL sources. Register turns samples into a buffer
 * and files its id under the name; Play looks the id up, has TakeSource pick a source and starts
 * it. A null context_ marks the silent state, in which names are still recorded so that Has keeps
 * answering. Id 0 stands for a clip that is known but cannot be heard.
 */
#include "engine/backend/openal/OpenAlAudio.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/Voice.h"
#include "engine/core/Log.h"

#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif

namespace engine {

namespace {

ALCdevice* Device(void* device) { return static_cast<ALCdevice*>(device); }
ALCcontext* Context(void* context) { return static_cast<ALCcontext*>(context); }

}  // namespace

OpenAlAudio::OpenAlAudio(const char* deviceName) {
  ALCdevice* device = alcOpenDevice(deviceName);
  if (device == nullptr) {
    Log::Warning("audio: no sound device opens; the game plays silent");
    return;
  }
  std::vector<ALCint> attributes;
#ifdef ALC_OUTPUT_LIMITER_SOFT
  // OpenAL Soft's limiter catches what the headroom misses when many sounds meet.
  if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE) {
    attributes.push_back(ALC_OUTPUT_LIMITER_SOFT);
    attributes.push_back(ALC_TRUE);
  }
#endif
  // OpenAL reads the attributes as pairs up to a 0, so the list needs this end mark even when it
  // is otherwise empty.
  attributes.push_back(0);
  ALCcontext* context = alcCreateContext(device, attributes.data());
  if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    Log::Warning("audio: the sound device opens but takes no context; the game plays silent");
    return;
  }
  // Both members are set only once the context is current, so a non-null context_ also means an
  // open device.
  device_ = device;
  context_ = context;
  sources_.assign(kVoices, 0);
  alGenSources(kVoices, sources_.data());
  if (alGetError() != AL_NO_ERROR) {
    // Fewer voices than asked for: try them one at a time and keep what comes.
    sources_.clear();
    for (int i = 0; i < kVoices; ++i) {
      ALuint source = 0;
      alGenSources(1, &source);
      if (alGetError() != AL_NO_ERROR) break;
      sources_.push_back(source);
    }
  }
  for (ALuint source : sources_) {
    // Every sound plays at the listener, whatever the listener does.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }
  // Runs parallel to sources_, so it is sized after the pool has settled at the number really
  // obtained.
  startedAt_.assign(sources_.size(), 0);
  ApplyListenerGain();
  CheckError("setting up the voices");
}

OpenAlAudio::~OpenAlAudio() {
  if (context_ == nullptr) return;
  alcMakeContextCurrent(Context(context_));
  if (!sources_.empty()) {
    alSourceStopv(static_cast<ALsizei>(sources_.size()), sources_.data());
    alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
  }
  // The sources are gone by now; OpenAL refuses to delete a buffer that is still attached to one.
  for (const auto& [name, buffer] : buffers_) alDeleteBuffers(1, &buffer);
  // A context must not be current when it is destroyed, and the device closes only after its
  // context.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(Context(context_));
  alcCloseDevice(Device(device_));
}

void OpenAlAudio::Register(std::string_view name, const std::vector<float>& samples) {
  if (context_ == nullptr) {
    buffers_.insert_or_assign(std::string(name), 0u);  // remembered, never played
    return;
  }
  std::vector<std::int16_t> pcm(samples.size());
  std::transform(samples.begin(), samples.end(), pcm.begin(), [](float s) {
    // The same conversion as in WavFile: non-finite samples turn silent, and the clamp keeps the
    // 16-bit cast in range.
    const float clipped = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
    return static_cast<std::int16_t>(std::lround(clipped * 32767.0f));
  });
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
               kSampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    CheckError("loading a sound");
    Log::Warning("audio: the sound " + std::string(name) + " does not load; it plays silent");
    buffers_.insert_or_assign(std::string(name), 0u);
    return;
  }
  auto found = buffers_.find(name);
  if (found != buffers_.end() && found->second != 0) {
    // A buffer still attached to a source cannot go: stop those voices first.
    for (ALuint source : sources_) {
      ALint attached = 0;
      alGetSourcei(source, AL_BUFFER, &attached);
      if (static_cast<ALuint>(attached) != found->second) continue;
      alSourceStop(source);
      alSourcei(source, AL_BUFFER, 0);
    }
    alDeleteBuffers(1, &found->second);
  }
  buffers_.insert_or_assign(std::string(name), buffer);
}

bool OpenAlAudio::Has(std::string_view name) const { return buffers_.find(name) != buffers_.end(); }

// Returns the first source that is neither playing nor paused. When all are busy it stops the one
// with the lowest start number: with 7, 5 and 9 in startedAt_ and plays_ at 9, the second is
// stopped and renumbered 10.
std::uint32_t OpenAlAudio::TakeSource() {
  if (sources_.empty()) return 0;
  std::size_t oldest = 0;
  for (std::size_t i = 0; i < sources_.size(); ++i) {
    ALint state = AL_STOPPED;
    alGetSourcei(sources_[i], AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) {
      startedAt_[i] = ++plays_;
      return sources_[i];
    }
    if (startedAt_[i] < startedAt_[oldest]) oldest = i;
  }
  alSourceStop(sources_[oldest]);
  startedAt_[oldest] = ++plays_;
  return sources_[oldest];
}

void OpenAlAudio::Play(std::string_view name, float gain, float pitch) {
  // Requests made while muted or paused are dropped, not queued, so nothing bursts out later.
  if (context_ == nullptr || muted_ || paused_) return;
  auto found = buffers_.find(name);
  if (found == buffers_.end() || found->second == 0) return;
  const ALuint source = TakeSource();
  if (source == 0) return;
  // OpenAL takes a new buffer only on a source that is not playing or paused, which is what
  // TakeSource hands back.
  alSourcei(source, AL_BUFFER, static_cast<ALint>(found->second));
  alSourcef(source, AL_GAIN, Voice::SaneGain(gain));
  alSourcef(source, AL_PITCH, Voice::SanePitch(pitch));
  alSourcePlay(source);
  CheckError("playing a sound");
}

void OpenAlAudio::SetMuted(bool muted) {
  // Stored before the context test, so Muted reports the choice on a silent machine too.
  muted_ = muted;
  if (context_ == nullptr) return;
  // Muting also silences what is playing, at once.
  if (muted_ && !sources_.empty()) alSourceStopv(static_cast<ALsizei>(sources_.size()), sources_.data());
  ApplyListenerGain();
}

void OpenAlAudio::SetPaused(bool paused) {
  // A second pause in a row would find no source playing, empty pausedSources_ and leave nothing
  // to resume.
  if (paused == paused_) return;
  paused_ = paused;
  if (context_ == nullptr) return;
  if (paused_) {
    pausedSources_.clear();
    for (ALuint source : sources_) {
      ALint state = AL_STOPPED;
      alGetSourcei(source, AL_SOURCE_STATE, &state);
      // Only what plays now is noted; starting the whole pool on resume would replay finished
      // clips still attached to their sources.
      if (state == AL_PLAYING) pausedSources_.push_back(source);
    }
    if (!pausedSources_.empty()) alSourcePausev(static_cast<ALsizei>(pausedSources_.size()), pausedSources_.data());
  } else if (!pausedSources_.empty()) {
    alSourcePlayv(static_cast<ALsizei>(pausedSources_.size()), pausedSources_.data());
    pausedSources_.clear();
  }
  CheckError("pausing the sound");
}

void OpenAlAudio::ApplyListenerGain() { alListenerf(AL_GAIN, muted_ ? 0.0f : kMasterGain); }

void OpenAlAudio::CheckError(const char* what) {
  // Read before warned_ is tested, because reading is what clears OpenAL's error. One left
  // standing would make the next check in Register take a good load for a failure.
  const ALenum error = alGetError();
  if (error == AL_NO_ERROR || warned_) return;
  warned_ = true;
  Log::Warning(std::string("audio: OpenAL error ") + std::to_string(error) + " " + what);
}

}  // namespace engine
