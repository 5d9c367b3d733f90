#include "shell/headless/SimRun.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <thread>

#include "engine/backend/headless/HeadlessLoop.h"
#include "engine/backend/native/WavFile.h"
#include "engine/files/BoundedFileRead.h"
#include "rules/field/Field.h"
#include "rules/level/Level.h"
#include "shell/headless/ProcessMemory.h"

namespace game {

int SimRun::Run() {
  if (int failed = ReadReplay()) return failed;
  if (int failed = OpenPictures()) return failed;
  if (int failed = BootSession()) return failed;
  if (int failed = StartPlayers()) return failed;
  PlanFrames();
  const std::uint64_t lastFrame = PlayFrames();
  if (int failed = WriteFiles(lastFrame)) return failed;
  return Report(lastFrame);
}

// A replay brings its own seed and frame time, and replaces the player.
int SimRun::ReadReplay() {
  if (options_.replayPath.empty()) return 0;
  std::string text;
  if (const engine::FileReadResult read = engine::ReadFileBounded(options_.replayPath, text); !read) {
    std::fprintf(stderr, "roadfill sim: cannot read %s: %s\n", options_.replayPath.c_str(), read.reason.c_str());
    return 2;
  }
  std::istringstream in(text);
  script_ = InputScript::Parse(in, error_);
  if (!script_) {
    std::fprintf(stderr, "roadfill sim: %s: %s\n", options_.replayPath.c_str(), error_.c_str());
    return 2;
  }
  options_.seed = script_->Header().seed;
  options_.dt = script_->Header().dt;
  options_.bot = options_.human = false;
  return 0;
}

// --render: the GL context comes first, so a machine without one is told so before
// anything runs.
int SimRun::OpenPictures() {
  if (!options_.render) return 0;
  pictures_.emplace(options_.pictures);
  if (!pictures_->Open(options_.width, options_.height, error_)) {
    std::fprintf(stderr, "roadfill sim: --render needs an OpenGL ES 3 context: %s\n", error_.c_str());
    return 4;
  }
  pictures_->SetDrawOverlay(!options_.noOverlay);
  return 0;
}

// The content is loaded and checked as a whole before anything starts: bad content
// stops the run here, one line per problem.
int SimRun::BootSession() {
  session_.emplace(GameSession::Options{options_.content, options_.settingsDir, options_.seed, {}});
  // The screen from the first frame on: the cameras, the overlay, the bot's taps and
  // a record's positions are all in its pixels, and the pictures show it.
  if (options_.sizeSet) session_->GetApp().Resize(options_.width, options_.height, 1.0f);
  // --audio-out: the sounds go to a mixer that keeps them on the game clock, installed
  // before the scene starts so the sound bank hands it its clips.
  if (!options_.audioOutPath.empty()) {
    if (!std::ofstream(options_.audioOutPath, std::ios::binary | std::ios::trunc)) {
      std::fprintf(stderr, "roadfill sim: cannot write %s\n", options_.audioOutPath.c_str());
      return 2;
    }
    mixer_.emplace([this] { return session_->GetEngine().Clock().Now(); });
    mixer_->KeepOnly(options_.audioOnly);
    engine::ServiceSet services;
    services.audio = &*mixer_;
    mixerInstalled_.emplace(services);
  }
  std::string problems;
  if (!session_->Boot(problems)) {
    std::fputs(problems.c_str(), stderr);
    std::fprintf(stderr, "roadfill sim: the content was refused\n");
    return 1;
  }
  return 0;
}

// The player (the bot or the human model), and the recorder of the run's pointer input.
int SimRun::StartPlayers() {
  if (options_.bot) bot_.emplace(session_->Pointer(), Bot::Options{!options_.botTapsOnly});
  if (options_.human) human_.emplace(session_->Pointer(), HumanPlayer::Options{options_.seed});
  if (options_.recordPath.empty()) return 0;
  recordFile_.open(options_.recordPath, std::ios::trunc);
  if (!recordFile_) {
    std::fprintf(stderr, "roadfill sim: cannot write %s\n", options_.recordPath.c_str());
    return 2;
  }
  const bool touch = bot_.has_value() || human_.has_value() || session_->Pointer().State().touchSupported;
  recorder_.emplace(recordFile_, InputHeader{options_.seed, options_.dt, touch});
  return 0;
}

// With --levels the run lasts until that many outcomes, within a generous budget (a
// stuck run must still end); a replay lasts as long as its file says; without
// --frames a run with pictures lasts until its last one.
void SimRun::PlanFrames() {
  budget_ = options_.levels > 0 && !options_.framesSet ? 40000LL * options_.levels : options_.frames;
  if (script_ && !options_.framesSet) budget_ = static_cast<long long>(script_->LastFrame());
  long long lastPicture = 0;
  for (const SimPicture& picture : options_.pictures) lastPicture = std::max(lastPicture, picture.frame);
  if (lastPicture > 0 && !options_.framesSet) {
    budget_ = options_.levels > 0 || script_ ? std::max(budget_, lastPicture) : lastPicture;
    if (options_.levels == 0 && !script_) options_.frames = static_cast<int>(lastPicture);
  }
  printOutcomes_ = options_.levels > 0 || script_.has_value();
}

// Runs the frames; the last frame run.
std::uint64_t SimRun::PlayFrames() {
  engine::HeadlessLoop::Hooks hooks;
  hooks.beforeFrame = [this](std::uint64_t frame) { BeforeFrame(frame); };
  hooks.afterFrame = [this](std::uint64_t frame) { return AfterFrame(frame); };
  if (options_.frameCosts) session_->GetEngine().SetPhaseObserver(&frameCosts_);
  nextFrame_ = std::chrono::steady_clock::now();
  const std::uint64_t frame =
      engine::HeadlessLoop::Run(session_->GetApp(), static_cast<std::uint64_t>(budget_), options_.dt, hooks);
  if (options_.frameCosts) {
    session_->GetEngine().SetPhaseObserver(nullptr);
    std::printf("{\"frameCosts\":%s}\n", frameCosts_.ToJson().c_str());
  }
  std::fflush(stdout);
  PrintStats("at exit (" + std::to_string(frame) + " frames, " + std::to_string(outcomes_) + " level outcomes)");
  if (options_.stats && pictures_) std::printf("{\"maximum\":%s}\n", pictures_->Maximum().ToJson().c_str());
  return frame;
}

void SimRun::BeforeFrame(std::uint64_t frame) {
  if (options_.realTime) {
    // Each frame at its time; a late frame is not caught up on (a display would drop it).
    std::this_thread::sleep_until(nextFrame_);
    nextFrame_ = std::max(nextFrame_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                           std::chrono::duration<double>(options_.dt)),
                          std::chrono::steady_clock::now());
  }
  if (script_) script_->Apply(frame, session_->Pointer());
  if (bot_) bot_->BeforeFrame();
  if (human_) human_->BeforeFrame();
  if (recorder_) recorder_->Record(frame, session_->Pointer().State());
  if (pictures_) pictures_->BeforeFrame(frame, session_->GetEngine());
}

// false ends the run: a picture that cannot be written, or the last outcome asked for.
bool SimRun::AfterFrame(std::uint64_t frame) {
  if (pictures_ && !pictures_->AfterFrame(frame, error_)) {
    pictureFailed_ = true;
    return false;
  }
  if (options_.stats && pictures_) {
    if (const std::optional<engine::RenderStats> drawn = pictures_->DrawnFrameStats())
      std::printf("%s\n", drawn->ToJson(frame).c_str());
  }
  std::optional<Outcome> outcome = watcher_.AfterFrame();
  if (!outcome) return true;
  if (printOutcomes_) std::printf("%s\n", outcome->ToJson().c_str());
  if (++outcomes_ == 50 || outcomes_ == 500) {
    std::fflush(stdout);  // the line lands after the outcome it follows
    PrintStats("after " + std::to_string(outcomes_) + " level outcomes");
  }
  return !(options_.levels > 0 && outcomes_ >= options_.levels);
}

// --stats: the memory at these outcomes shows whether level builds and teardowns leak.
void SimRun::PrintStats(const std::string& when) const {
  if (options_.stats) std::fprintf(stderr, "%s\n", ResidentMemoryLine(when).c_str());
}

// The record and the sound file, and a picture that could not be written.
int SimRun::WriteFiles(std::uint64_t lastFrame) {
  if (recorder_) {
    // A full disk or a broken pipe shows only in the stream's state: a record that was
    // not written whole is a failed run.
    recorder_->Finish(lastFrame);
    recordFile_.close();
    if (!recordFile_) {
      std::fprintf(stderr, "roadfill sim: cannot write %s\n", options_.recordPath.c_str());
      return 2;
    }
  }
  if (mixer_ && !engine::WavFile::Write(options_.audioOutPath, mixer_->Render(), engine::Audio::kSampleRate, error_)) {
    std::fprintf(stderr, "roadfill sim: %s\n", error_.c_str());
    return 2;
  }
  if (pictureFailed_) {
    std::fprintf(stderr, "roadfill sim: %s\n", error_.c_str());
    return 2;
  }
  return 0;
}

// A missed picture or too few outcomes fail the run; a plain run ends with a summary.
int SimRun::Report(std::uint64_t lastFrame) {
  if (std::optional<SimPicture> missed = pictures_ ? pictures_->Missed() : std::nullopt) {
    std::fprintf(stderr, "roadfill sim: the run ended at frame %llu, before the picture at frame %lld (%s)\n",
                 static_cast<unsigned long long>(lastFrame), missed->frame, missed->path.c_str());
    return 3;
  }
  if (script_ && options_.levels == 0) return 0;
  if (options_.levels > 0) {
    if (outcomes_ < options_.levels) {
      std::fprintf(stderr, "roadfill sim: %d of %d outcomes in %lld frames\n", outcomes_, options_.levels, budget_);
      return 3;
    }
    return 0;
  }

  std::printf("sim: %d frames at dt %g s (seed %llu), %.3f s of game time\n", options_.frames, options_.dt,
              options_.seed, session_->GetEngine().Clock().Now());
  if (Level* level = Level::Instance()) {
    const Field* field = level->Field();
    std::printf("level %d: %s\n", level->CurrentLevel() + 1,
                field != nullptr ? (field->Object().Name() + ", " + std::to_string(field->HolesTotal()) + " holes, " +
                                    std::to_string(field->HolesFilled()) + " filled")
                                       .c_str()
                                 : "not built yet");
  }
  return 0;
}

}  // namespace game
