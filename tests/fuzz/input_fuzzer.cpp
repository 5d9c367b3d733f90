// libFuzzer target: an input file (what `roadfill sim --replay` reads) through
// InputScript. A file that parses is played into a scripted pointer and recorded
// again, as `--record` would write that run; the recording must parse as well, to the
// same header and end, and play the same pointer frame by frame. Refusals are fine; a
// crash, a sanitizer report, a leak, a hang or a recording that differs is a fault.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>

#include "engine/input/ScriptedPointer.h"
#include "players/InputScript.h"

namespace {

// Frames played back per input: enough for every line a small file holds.
constexpr std::uint64_t kFramesPlayed = 2048;

[[noreturn]] void Fault(const std::string& what, const std::string& recording) {
  std::fprintf(stderr, "input fuzzer: %s\n--- recording ---\n%s\n", what.c_str(), recording.c_str());
  std::abort();
}

// What the game reads of the pointer: the fingers on a touch device, else the mouse.
bool SamePointer(const engine::PointerState& a, const engine::PointerState& b, bool touch) {
  if (!touch) return a.mouseHeld == b.mouseHeld && (!a.mouseHeld || a.mousePosition == b.mousePosition);
  if (a.touches.size() != b.touches.size()) return false;
  for (std::size_t i = 0; i < a.touches.size(); ++i)
    if (a.touches[i].fingerId != b.touches[i].fingerId || a.touches[i].position != b.touches[i].position) return false;
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  std::string error;
  const std::optional<game::InputScript> script = game::InputScript::Parse(in, error);
  if (!script) {
    if (error.rfind("line ", 0) != 0) Fault("a refusal without its line: " + error, "");
    return 0;
  }

  std::ostringstream recording;
  game::InputRecorder recorder(recording, script->Header());
  engine::ScriptedPointer pointer;
  const std::uint64_t last = std::min(script->LastFrame(), kFramesPlayed);
  for (std::uint64_t frame = 1; frame <= last; ++frame) {
    script->Apply(frame, pointer);
    recorder.Record(frame, pointer.State());
  }
  recorder.Finish(std::max<std::uint64_t>(last, 1));

  std::istringstream again(recording.str());
  const std::optional<game::InputScript> reread = game::InputScript::Parse(again, error);
  if (!reread) Fault("the recording of a parsed file is refused: " + error, recording.str());
  if (reread->Header().seed != script->Header().seed || reread->Header().dt != script->Header().dt ||
      reread->Header().touch != script->Header().touch)
    Fault("the recording's header differs", recording.str());
  if (reread->LastFrame() != std::max<std::uint64_t>(last, 1)) Fault("the recording ends elsewhere", recording.str());

  engine::ScriptedPointer original;
  engine::ScriptedPointer replayed;
  for (std::uint64_t frame = 1; frame <= last; ++frame) {
    script->Apply(frame, original);
    reread->Apply(frame, replayed);
    if (!SamePointer(original.State(), replayed.State(), script->Header().touch))
      Fault("the recording plays another pointer at frame " + std::to_string(frame), recording.str());
  }
  return 0;
}
