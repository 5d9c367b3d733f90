/*
 * Writes pointer input as lines of JSON and plays it back: a header, then the frames on which the
 * input changed, then an end line. InputRecorder holds the newest change back until another one or
 * Finish arrives, because the end line replaces a change made on its own frame. InputScript::Parse
 * checks such text and fills a map keyed by frame; Apply looks one frame up and turns its entry
 * into pointer calls. An entry is the whole state of the pointer, not a difference, and a frame
 * without one leaves the pointer as it was.
 */
#include "players/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <istream>
#include <limits>
#include <ostream>

#include "engine/content/Json.h"
#include "engine/content/JsonText.h"
#include "engine/time/FrameClock.h"

namespace game {

namespace {

// Copies only the kind of input the touch flag selects, so the other kind can't make two frames
// differ.
InputFrame FromPointer(std::uint64_t frame, const engine::PointerState& pointer, bool touch) {
  InputFrame out;
  out.frame = frame;
  if (touch) {
    for (const engine::TouchPoint& t : pointer.touches) out.touches.push_back({t.fingerId, t.position, {}});
  } else {
    out.mouseHeld = pointer.mouseHeld;
    out.mouse = pointer.mousePosition;
  }
  return out;
}

// The frame number is ignored, and so is the mouse position while the button is up. Touches are
// compared in order: the same fingers listed in another order count as a change.
bool SameInput(const InputFrame& a, const InputFrame& b) {
  if (a.mouseHeld != b.mouseHeld || (a.mouseHeld && a.mouse != b.mouse)) return false;
  if (a.touches.size() != b.touches.size()) return false;
  for (std::size_t i = 0; i < a.touches.size(); ++i)
    if (a.touches[i].fingerId != b.touches[i].fingerId || a.touches[i].position != b.touches[i].position) return false;
  return true;
}

// The finite check comes after the narrowing to float: 1e39 is a finite double but becomes
// infinity here, and is refused.
bool ReadPoint(const engine::Json& json, engine::Vec2& out) {
  if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number()) return false;
  out = {json[0].get<float>(), json[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace

InputRecorder::InputRecorder(std::ostream& out, const InputHeader& header) : out_(out), touch_(header.touch) {
  engine::Json line = {
      {"roadfill", "input"}, {"version", 1}, {"seed", header.seed}, {"dt", header.dt}, {"touch", header.touch}};
  out_ << line.dump() << "\n";
}

void InputRecorder::Record(std::uint64_t frame, const engine::PointerState& pointer) {
  InputFrame now = FromPointer(frame, pointer, touch_);
  if (last_ && SameInput(*last_, now)) return;
  const bool nothingYet = !last_ && now.touches.empty() && !now.mouseHeld;  // nothing down yet: nothing to say
  // Kept even when nothing gets written, so the idle frames that follow match it and return early.
  last_ = now;
  if (nothingYet) return;
  // With changes on frames 5 and 9, frame 5 is written when 9 arrives. Finish(9) then writes just
  // the end line, while Finish(12) writes 9 first.
  if (pending_) WriteLine(*pending_);
  pending_ = std::move(now);
}

void InputRecorder::Finish(std::uint64_t lastFrame) {
  // The end line sets the pointer for the last frame too, so it carries what is held
  // then, and takes the place of a change made on that very frame: frames must increase.
  if (pending_ && pending_->frame < lastFrame) WriteLine(*pending_);
  // If Record was never called, the end line says that nothing is held.
  InputFrame end = last_.value_or(InputFrame{});
  end.frame = lastFrame;
  end.end = true;
  WriteLine(end);
  pending_.reset();
  out_.flush();
}

void InputRecorder::WriteLine(const InputFrame& input) {
  engine::Json line = {{"frame", input.frame}};
  if (touch_) {
    engine::Json touches = engine::Json::array();
    for (const engine::TouchPoint& t : input.touches) touches.push_back({t.fingerId, t.position.x, t.position.y});
    // Empty touches are left out of an end line; Parse reads the missing key as no fingers down.
    if (!input.end || !touches.empty()) line["touches"] = touches;
  } else if (!input.end || input.mouseHeld) {
    line["mouse"] = input.mouseHeld ? engine::Json::array({input.mouse.x, input.mouse.y}) : engine::Json(nullptr);
  }
  if (input.end) line["end"] = true;
  out_ << line.dump() << "\n";
}

std::optional<InputScript> InputScript::Parse(std::istream& in, std::string& error) {
  InputScript script;
  std::string text;
  int lineNumber = 0;
  bool header = false;
  std::uint64_t previous = 0;
  auto fail = [&](const std::string& why) {
    error = "line " + std::to_string(lineNumber) + ": " + why;
    return std::nullopt;
  };
  const std::string headerShape = "expected the header {\"roadfill\":\"input\",\"version\":1,...}";
  // Every read checks the JSON type first: a value of the wrong type refuses the file.
  auto isBool = [](const engine::Json& line, const char* key) {
    const auto it = line.find(key);
    return it == line.end() || it->is_boolean();
  };
  while (std::getline(in, text)) {
    ++lineNumber;
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); })) continue;
    std::size_t offset = 0;
    // Checked before parsing, with a limit on nesting depth. The offset counts from 0, the
    // reported column from 1.
    if (std::string shape = engine::JsonShapeProblem(text, kMaxLineDepth, offset); !shape.empty())
      return fail("not a JSON object: " + shape + " at column " + std::to_string(offset + 1));
    // The last argument turns exceptions off: bad text comes back as a discarded value, tested
    // next.
    const engine::Json line = engine::Json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object()) return fail("not a JSON object");
    if (!header) {
      const auto kind = line.find("roadfill");
      const auto version = line.find("version");
      if (kind == line.end() || *kind != "input" || version == line.end() || !version->is_number_integer() ||
          *version != 1)
        return fail(headerShape);
      const auto seed = line.find("seed");
      const auto dt = line.find("dt");
      if (seed != line.end() && !seed->is_number_unsigned()) return fail("seed: expected a whole number");
      if (dt != line.end() && (!dt->is_number() || !IsPlayableFrameTime(dt->get<double>())))
        return fail("dt: expected a frame time in seconds, " + PlayableFrameTimes());
      if (!isBool(line, "touch")) return fail("touch: expected true or false");
      // Keys missing from the header fall back to seed 1, a 60th of a second and touch input.
      script.header_.seed = seed != line.end() ? seed->get<std::uint64_t>() : 1;
      script.header_.dt = dt != line.end() ? dt->get<double>() : 1.0 / 60.0;
      script.header_.touch = line.value("touch", true);
      header = true;
      continue;
    }
    const auto frame = line.find("frame");
    if (frame == line.end() || !frame->is_number_unsigned() || frame->get<std::uint64_t>() == 0 ||
        frame->get<std::uint64_t>() > kMaxFrame)
      return fail("frame: expected a frame number from 1 to " + std::to_string(kMaxFrame));
    InputFrame entry;
    entry.frame = frame->get<std::uint64_t>();
    // Strictly increasing frames also mean that no entry overwrites an earlier one in frames_.
    if (entry.frame <= previous) return fail("frames must increase");
    previous = entry.frame;
    if (!isBool(line, "end")) return fail("end: expected true or false");
    entry.end = line.value("end", false);
    if (const auto touches = line.find("touches"); touches != line.end()) {
      if (!touches->is_array()) return fail("touches: expected [[id, x, y], ...]");
      for (const engine::Json& t : *touches) {
        engine::Vec2 at;
        if (!t.is_array() || t.size() != 3 || !t[0].is_number_integer() ||
            t[0].get<std::int64_t>() < std::numeric_limits<int>::min() ||
            t[0].get<std::int64_t>() > std::numeric_limits<int>::max() ||
            !ReadPoint(engine::Json::array({t[1], t[2]}), at))
          return fail("touches: expected [[id, x, y], ...]");
        entry.touches.push_back({t[0].get<int>(), at, {}});
      }
    }
    // A null and a missing mouse both leave mouseHeld false, which Apply plays as a release.
    if (const auto mouse = line.find("mouse"); mouse != line.end() && !mouse->is_null()) {
      if (!ReadPoint(*mouse, entry.mouse)) return fail("mouse: expected [x, y] or null");
      entry.mouseHeld = true;
    }
    // Updated on each entry, so a text without an end line takes its last frame from its final
    // entry.
    script.lastFrame_ = entry.frame;
    const bool end = entry.end;
    script.frames_[entry.frame] = std::move(entry);
    if (end) break;
  }
  if (!header) {
    lineNumber = std::max(lineNumber, 1);
    return fail(headerShape);
  }
  return script;
}

bool IsPlayableFrameTime(double seconds) {
  return std::isfinite(seconds) && seconds > 0.0 && seconds <= engine::FrameClock::kMaxSystemDelta;
}

std::string PlayableFrameTimes() {
  char text[64];
  std::snprintf(text, sizeof text, "more than 0 and at most %g", engine::FrameClock::kMaxSystemDelta);
  return text;
}

void InputScript::Apply(std::uint64_t frame, engine::ScriptedPointer& pointer) const {
  const auto found = frames_.find(frame);
  if (found == frames_.end()) return;
  const InputFrame& entry = found->second;
  pointer.SetTouchSupported(header_.touch);
  // Fingers that are gone lift, the others move or come down.
  std::vector<int> down;
  // The ids are copied first because TouchUp changes the pointer's touches. With fingers 1 and 2
  // down and an entry holding 2 and 3, finger 1 lifts, 2 moves and 3 comes down.
  for (const engine::TouchPoint& t : pointer.State().touches) down.push_back(t.fingerId);
  for (int id : down) {
    const bool kept = std::any_of(entry.touches.begin(), entry.touches.end(),
                                  [id](const engine::TouchPoint& t) { return t.fingerId == id; });
    if (!kept) pointer.TouchUp(id);
  }
  for (const engine::TouchPoint& t : entry.touches) {
    const bool isDown = std::find(down.begin(), down.end(), t.fingerId) != down.end();
    if (isDown) {
      pointer.TouchMove(t.fingerId, t.position);
    } else {
      pointer.TouchDown(t.fingerId, t.position);
    }
  }
  if (entry.mouseHeld) {
    // Drags come through here too: an entry with the button still held calls MouseDown again with
    // the new position.
    pointer.MouseDown(entry.mouse);
  } else {
    pointer.MouseUp();
  }
}

}  // namespace game
