#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/PointerState.h"
#include "engine/input/ScriptedPointer.h"

namespace game {

// Pointer input for a headless run, frame by frame, as JSON lines: what
// `roadfill sim --record` writes and `--replay` plays back. The first line says how
// the run was made; every later line sets the pointer from its frame on, until the
// next line changes it; the last may end the run.
//
//   {"roadfill":"input","version":1,"seed":1,"dt":0.016666666666666666,"touch":true}
//   {"frame":10,"touches":[[1,270,480]]}        finger 1 down at (270, 480) px
//   {"frame":11,"touches":[]}                   lifted: a tap
//   {"frame":30,"touches":[[1,270,300]]}
//   {"frame":31,"touches":[[1,300,300]]}        dragged right
//   {"frame":90,"touches":[]}
//   {"frame":600,"end":true}
//
// Frames count from 1 (the first frame of the run). Without touch support the lines
// carry "mouse": [x, y] while the button is held, or "mouse": null.
struct InputHeader {
  std::uint64_t seed = 1;
  double dt = 1.0 / 60.0;
  bool touch = true;
};

struct InputFrame {
  std::uint64_t frame = 0;
  std::vector<engine::TouchPoint> touches;  // id and position
  bool mouseHeld = false;
  engine::Vec2 mouse{0.0f};
  bool end = false;
};

// Writes a run's input: the header, then a line for every frame whose pointer differs
// from the frame before, then the end line. The latest change waits for the next one
// (or the end), since an end on the same frame takes its place.
class InputRecorder {
 public:
  InputRecorder(std::ostream& out, const InputHeader& header);
  // The pointer as it stands for frame `frame` (before that frame runs).
  void Record(std::uint64_t frame, const engine::PointerState& pointer);
  void Finish(std::uint64_t lastFrame);

 private:
  void WriteLine(const InputFrame& input);

  std::ostream& out_;
  bool touch_;
  std::optional<InputFrame> last_;     // the pointer of the latest recorded frame
  std::optional<InputFrame> pending_;  // the latest change, not written yet
};

// The frame times a run accepts: what a device's clock gives after
// FrameClock::ClampSystemDelta, short of a stopped clock (0 s never ends a level).
bool IsPlayableFrameTime(double seconds);
// Those frame times in words, for messages: "more than 0 and at most 0.1".
std::string PlayableFrameTimes();

// A parsed input file, ready to drive a ScriptedPointer.
class InputScript {
 public:
  // Frames past this are refused (over two years of play at 60 fps); a run counts its
  // frames in a signed 64-bit integer.
  static constexpr std::uint64_t kMaxFrame = 1ull << 32;
  // A valid line nests three deep ({"touches":[[id, x, y]]}); deeper is refused unparsed.
  static constexpr int kMaxLineDepth = 8;

  // Nullopt with "line N: why" in error when the text is not a valid input file.
  static std::optional<InputScript> Parse(std::istream& in, std::string& error);

  const InputHeader& Header() const { return header_; }
  // The frame the file ends the run at (its "end" line, or its last line).
  std::uint64_t LastFrame() const { return lastFrame_; }
  // Sets the pointer for frame `frame` if a line starts there.
  void Apply(std::uint64_t frame, engine::ScriptedPointer& pointer) const;

 private:
  InputHeader header_;
  std::map<std::uint64_t, InputFrame> frames_;
  std::uint64_t lastFrame_ = 0;
};

}  // namespace game
