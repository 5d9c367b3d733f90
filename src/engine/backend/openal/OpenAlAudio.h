#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/services/Audio.h"

namespace engine {

// The desktop's live sound output, on OpenAL Soft (the browser has its own on Web
// Audio, engine/backend/web/WebAudio). Each registered clip becomes one
// buffer; a small pool of sources plays them, the oldest voice giving way when all are
// busy. Mixing headroom: the listener plays at kMasterGain and, where the library
// offers it (OpenAL Soft), its output limiter is on.
//
// Where no device opens (a server, a machine without sound) it logs one warning and
// carries on silent: every call still works and does nothing.
class OpenAlAudio final : public Audio {
 public:
  static constexpr int kVoices = kLiveVoices;
  static constexpr float kMasterGain = kLiveMasterGain;

  // deviceName: nullptr for the system's default output.
  explicit OpenAlAudio(const char* deviceName = nullptr);
  ~OpenAlAudio() override;
  OpenAlAudio(const OpenAlAudio&) = delete;
  OpenAlAudio& operator=(const OpenAlAudio&) = delete;

  // A device opened and a context runs on it.
  bool IsOpen() const { return context_ != nullptr; }

  void Register(std::string_view name, const std::vector<float>& samples) override;
  bool Has(std::string_view name) const override;
  void Play(std::string_view name, float gain, float pitch) override;
  void SetMuted(bool muted) override;
  bool Muted() const override { return muted_; }

  // Holds the voices that play and lets them go on afterwards.
  void SetPaused(bool paused) override;

 private:
  // A free source, or the one that started longest ago; 0 when there are none.
  std::uint32_t TakeSource();
  void ApplyListenerGain();
  // Logs the first OpenAL error after what (once per run, not every frame).
  void CheckError(const char* what);

  void* device_ = nullptr;   // ALCdevice*
  void* context_ = nullptr;  // ALCcontext*
  std::vector<std::uint32_t> sources_;
  std::vector<std::uint64_t> startedAt_;  // per source: the play count when it started
  std::uint64_t plays_ = 0;
  std::map<std::string, std::uint32_t, std::less<>> buffers_;
  std::vector<std::uint32_t> pausedSources_;
  bool muted_ = false;
  bool paused_ = false;
  bool warned_ = false;
};

}  // namespace engine
