/*
 * Records pointer input as text, one JSON object per line, and plays it back. InputRecorder writes
 * a header and then a line for each frame whose input differs from the last; Parse checks such a
 * stream and keeps its entries by frame number; Apply turns the entry of a frame into pointer
 * calls. Since only changes are stored, a frame without an entry means that the input stays as it
 * was.
 */
#include "game/InputScript.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>

#include "engine/content/Json.h"

namespace game {

namespace {

// Fills only the side that is recorded, touches or mouse. The other keeps its defaults, so changes
// on it never produce a line.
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

// The mouse position counts only while the button is held, so moving a released mouse is no
// change. Touches are compared by place in the list: the same fingers in another order count as a
// change.
bool SameInput(const InputFrame& a, const InputFrame& b) {
  if (a.mouseHeld != b.mouseHeld || (a.mouseHeld && a.mouse != b.mouse)) return false;
  if (a.touches.size() != b.touches.size()) return false;
  for (std::size_t i = 0; i < a.touches.size(); ++i)
    if (a.touches[i].fingerId != b.touches[i].fingerId || a.touches[i].position != b.touches[i].position) return false;
  return true;
}

// The finite check comes after the narrowing to float, because a number such as 1e39 fits a double
// but not a float.
bool ReadPoint(const engine::Json& json, engine::Vec2& out) {
  if (!json.is_array() || json.size() != 2 || !json[0].is_number() || !json[1].is_number()) return false;
  out = {json[0].get<float>(), json[1].get<float>()};
  return std::isfinite(out.x) && std::isfinite(out.y);
}

}  // namespace

// The header has to be the first line written, as Parse refuses entries before it.
InputRecorder::InputRecorder(std::ostream& out, const InputHeader& header) : out_(out), touch_(header.touch) {
  engine::Json line = {
      {"roadfill", "input"}, {"version", 1}, {"seed", header.seed}, {"dt", header.dt}, {"touch", header.touch}};
  out_ << line.dump() << "\n";
}

void InputRecorder::Record(std::uint64_t frame, const engine::PointerState& pointer) {
  InputFrame now = FromPointer(frame, pointer, touch_);
  // A finger that comes down on frame 10 and rests until frame 50 gives one line, for frame 10.
  if (last_ && SameInput(*last_, now)) return;
  if (!last_ && now.touches.empty() && !now.mouseHeld) {  // nothing down yet: nothing to say
    last_ = now;
    return;
  }
  engine::Json line = {{"frame", frame}};
  if (touch_) {
    engine::Json touches = engine::Json::array();
    for (const engine::TouchPoint& t : now.touches) touches.push_back({t.fingerId, t.position.x, t.position.y});
    line["touches"] = touches;
  } else {
    // A release is written as null, which Parse reads back as a button that is not held.
    line["mouse"] = now.mouseHeld ? engine::Json::array({now.mouse.x, now.mouse.y}) : engine::Json(nullptr);
  }
  out_ << line.dump() << "\n";
  last_ = now;
}

// The end line names no touches and no mouse, so applying it lifts whatever is still down. Parse
// wants rising frame numbers, so lastFrame must lie above the last frame recorded.
void InputRecorder::Finish(std::uint64_t lastFrame) {
  out_ << engine::Json({{"frame", lastFrame}, {"end", true}}).dump() << "\n";
  out_.flush();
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
  while (std::getline(in, text)) {
    ++lineNumber;
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c); })) continue;
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next
    // check turns into an error with its line number.
    const engine::Json line = engine::Json::parse(text, nullptr, false);
    if (line.is_discarded() || !line.is_object()) return fail("not a JSON object");
    if (!header) {
      if (line.value("roadfill", "") != "input" || line.value("version", 0) != 1)
        return fail("expected the header {\"roadfill\":\"input\",\"version\":1,...}");
      const auto seed = line.find("seed");
      const auto dt = line.find("dt");
      if (seed != line.end() && !seed->is_number_unsigned()) return fail("seed: expected a whole number");
      if (dt != line.end() && (!dt->is_number() || !(dt->get<double>() >= 0.0) || !std::isfinite(dt->get<double>())))
        return fail("dt: expected a frame time in seconds");
      // Absent header fields fall back to seed 1, 60 frames a second and touch input.
      script.header_.seed = seed != line.end() ? seed->get<std::uint64_t>() : 1;
      script.header_.dt = dt != line.end() ? dt->get<double>() : 1.0 / 60.0;
      script.header_.touch = line.value("touch", true);
      header = true;
      continue;
    }
    const auto frame = line.find("frame");
    if (frame == line.end() || !frame->is_number_unsigned() || frame->get<std::uint64_t>() == 0)
      return fail("frame: expected a frame number from 1");
    InputFrame entry;
    entry.frame = frame->get<std::uint64_t>();
    // previous starts at 0 and must be exceeded each time, so no frame can appear twice and
    // overwrite its map entry.
    if (entry.frame <= previous) return fail("frames must increase");
    previous = entry.frame;
    entry.end = line.value("end", false);
    if (const auto touches = line.find("touches"); touches != line.end()) {
      if (!touches->is_array()) return fail("touches: expected [[id, x, y], ...]");
      for (const engine::Json& t : *touches) {
        engine::Vec2 at;
        if (!t.is_array() || t.size() != 3 || !t[0].is_number_integer() ||
            !ReadPoint(engine::Json::array({t[1], t[2]}), at))
          return fail("touches: expected [[id, x, y], ...]");
        entry.touches.push_back({t[0].get<int>(), at, {}});
      }
    }
    if (const auto mouse = line.find("mouse"); mouse != line.end() && !mouse->is_null()) {
      if (!ReadPoint(*mouse, entry.mouse)) return fail("mouse: expected [x, y] or null");
      entry.mouseHeld = true;
    }
    script.lastFrame_ = entry.frame;
    // Read before entry is moved into the map; lines after the end entry are not looked at.
    const bool end = entry.end;
    script.frames_[entry.frame] = std::move(entry);
    if (end) break;
  }
  if (!header) {
    lineNumber = std::max(lineNumber, 1);
    return fail("expected the header {\"roadfill\":\"input\",\"version\":1,...}");
  }
  return script;
}

// Has to be called for each frame in turn: entries hold changes, and one passed over is not made
// up for until the next entry.
void InputScript::Apply(std::uint64_t frame, engine::ScriptedPointer& pointer) const {
  const auto found = frames_.find(frame);
  if (found == frames_.end()) return;
  const InputFrame& entry = found->second;
  pointer.SetTouchSupported(header_.touch);
  // Fingers that are gone lift, the others move or come down.
  std::vector<int> down;
  // The ids are copied first because the pointer's own touches change as fingers lift. With 1 and
  // 2 down and an entry for 2 and 3, finger 1 lifts, 2 moves and 3 comes down.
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
    pointer.MouseDown(entry.mouse);
  } else {
    pointer.MouseUp();
  }
}

}  // namespace game
