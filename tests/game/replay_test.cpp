// Recorded input plays back to the same run; hand-written input files drive the game;
// bad files are refused with the line that is wrong.
#include <gtest/gtest.h>

#include <sstream>

#include "ContentFixtures.h"
#include "TempDir.h"
#include "engine/core/CapturingLogSink.h"
#include "engine/core/Log.h"
#include "engine/input/ScriptedPointer.h"
#include "players/Bot.h"
#include "players/InputScript.h"
#include "players/OutcomeWatcher.h"
#include "rules/field/Field.h"
#include "rules/framework/Pauser.h"
#include "rules/framework/SingletonRecords.h"
#include "rules/joystick/JoystickWidget.h"
#include "rules/level/Level.h"
#include "shell/headless/GameSession.h"

namespace {

using game::InputScript;

// What two runs are compared on. Outcomes are kept as JSON text, so a replay matches only if every
// written field does, and both lists keep the order in which things happened.
struct RunResult {
  std::vector<std::string> outcomes;
  std::vector<std::string> log;
};

// Runs the shipped game for `frames` frames, driven by the bot (recording its input)
// or by a script, on the settings in settingsDir (the same install: the same user id).
RunResult Play(std::uint64_t frames, std::ostream* record, const InputScript* script,
               const std::filesystem::path& settingsDir) {
  // The recorded and the replayed run share one process, so whatever the first left in these
  // statics would be the second's starting state and could make the two differ.
  Tools::SingletonRecords::ResetAllForTests();
  Tools::Pauser::ResetIdsForTests();
  RunResult result;
  {
    // The sink is declared before the session and so is destroyed after it. The block ends both
    // before the singleton records are cleared again below.
    engine::CapturingLogSink log;
    // A replay takes its seed from the file's header; a recording uses 7, the same number written
    // into the header further down. The two must stay equal, or the replay would start from
    // another seed.
    game::GameSession session(
        {content_fixtures::ShippedContent(), settingsDir, script ? script->Header().seed : 7, {}});
    std::string problems;
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return without a value and so don't
    // compile in a function that returns a RunResult.
    EXPECT_TRUE(session.Boot(problems)) << problems;
    std::optional<game::Bot> bot;
    std::optional<game::InputRecorder> recorder;
    if (record != nullptr) {
      bot.emplace(session.Pointer(), game::Bot::Options{});
      recorder.emplace(*record, game::InputHeader{7, 1.0 / 60.0, true});
    }
    game::OutcomeWatcher watcher;
    // Frames count from 1, the lowest frame number the file format accepts. The order inside the
    // loop matters: input is set first, then recorded, then the step uses it. Recording ahead of
    // the bot would store the pointer of the frame before, and the replay would lag by one.
    for (std::uint64_t f = 1; f <= frames; ++f) {
      if (script) script->Apply(f, session.Pointer());
      if (bot) bot->BeforeFrame();
      if (recorder) recorder->Record(f, session.Pointer().State());
      session.Step(script ? script->Header().dt : 1.0 / 60.0);
      if (auto outcome = watcher.AfterFrame()) result.outcomes.push_back(outcome->ToJson());
    }
    // Writes the end line, which is where the script's LastFrame comes from: 2400 here gives 2400
    // frames on replay, even if the pointer last changed earlier.
    if (recorder) recorder->Finish(frames);
    for (const auto& line : log.Lines()) result.log.push_back(line.text);
  }
  Tools::SingletonRecords::ResetAllForTests();
  return result;
}

TEST(Replay, ARecordedBotRunPlaysBackExactly) {
  testing_support::TempDir install;
  std::stringstream file;
  const RunResult recorded = Play(2400, &file, nullptr, install.Path());
  // Guards the comparison below: two empty lists would be equal too. With two outcomes in 2400
  // frames (40 s at 60 fps) the run has also gone on past its first result.
  ASSERT_GE(recorded.outcomes.size(), 2u);

  std::string error;
  const std::optional<InputScript> script = InputScript::Parse(file, error);
  ASSERT_TRUE(script) << error;
  EXPECT_EQ(script->Header().seed, 7u);
  EXPECT_EQ(script->LastFrame(), 2400u);
  const RunResult replayed = Play(script->LastFrame(), nullptr, &*script, install.Path());
  EXPECT_EQ(replayed.outcomes, recorded.outcomes);
  // The log is the stricter check: a run that drifts but still ends with the same outcomes can
  // show up here as a line that differs or comes in another order.
  EXPECT_EQ(replayed.log, recorded.log);
}

TEST(Replay, AHandWrittenScriptTapsAndDrags) {
  std::istringstream file(R"({"roadfill":"input","version":1,"seed":1,"dt":0.016666666666666666,"touch":true}
{"frame":10,"touches":[[1,270,480]]}
{"frame":11,"touches":[]}
{"frame":30,"touches":[[1,270,300]]}
{"frame":31,"touches":[[1,290,300]]}
{"frame":60,"touches":[[1,300,300]]}
{"frame":90,"touches":[]}
{"frame":120,"end":true}
)");
  std::string error;
  const std::optional<InputScript> script = InputScript::Parse(file, error);
  ASSERT_TRUE(script) << error;

  Tools::SingletonRecords::ResetAllForTests();
  game::GameSession session({content_fixtures::ShippedContent(), {}, 1, {}});
  std::string problems;
  ASSERT_TRUE(session.Boot(problems)) << problems;
  // Stops between the move at frame 60 and the lift at frame 90. Frames 61 to 75 have no line in
  // the file, so the finger has to stay where frame 60 put it for the drag check to hold.
  for (std::uint64_t f = 1; f <= 75; ++f) {
    script->Apply(f, session.Pointer());
    session.Step(script->Header().dt);
  }
  Field* field = Level::Instance()->Field();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->State(), Field::MyState::go);  // the tap at frame 10 started the run
  const float radius = JoystickWidget::Instance()->radius;
  // The stick is measured from where the second touch went down: x goes from 270 at frame 30
  // through 290 to 300 at frame 60, so 30 px, divided by the widget's radius. The first tap, also
  // at x 270, was lifted at frame 11.
  EXPECT_NEAR(JoystickWidget::Instance()->Delta().x, 30.0f / radius, 1e-4f);  // dragged 30 px right
  for (std::uint64_t f = 76; f <= 95; ++f) {
    script->Apply(f, session.Pointer());
    session.Step(script->Header().dt);
  }
  EXPECT_EQ(JoystickWidget::Instance()->Delta(), engine::Vec2(0.0f));  // lifted at frame 90
}

// The end line sets the pointer for the last frame as well: a change made on that very
// frame, or a finger still down, must come back from the file on that frame.
TEST(Replay, TheRecordingsEndKeepsThePointerOfTheLastFrame) {
  struct Case {
    const char* what;
    bool touch;
    std::uint64_t downFrom;  // held from this frame to the end (frame 5)
    const char* expected;
  };
  // Only changes get a line. Held from frame 3, the finger is written at 3, frame 4 adds nothing,
  // and the end line at 5 repeats the touch. Going down at frame 5, the change and the end share a
  // single line.
  const Case cases[] = {
      {"a finger down on the last frame", true, 5, R"({"frame":5,"touches":[[1,10.0,20.0]],"end":true})"},
      {"a finger held to the end", true, 3,
       "{\"frame\":3,\"touches\":[[1,10.0,20.0]]}\n{\"frame\":5,\"touches\":[[1,10.0,20.0]],\"end\":true}"},
      {"the mouse pressed on the last frame", false, 5, R"({"frame":5,"mouse":[10.0,20.0],"end":true})"},
  };
  for (const Case& c : cases) {
    std::stringstream file;
    game::InputRecorder recorder(file, game::InputHeader{1, 1.0 / 60.0, c.touch});
    for (std::uint64_t f = 1; f <= 5; ++f) {
      engine::PointerState pointer;
      pointer.touchSupported = c.touch;
      if (f >= c.downFrom) {
        if (c.touch) pointer.touches.push_back({1, {10.0f, 20.0f}, {}});
        // The mouse position is filled in for touch cases too, yet their expected lines hold no
        // mouse entry: with touchSupported set, only the touches are written.
        pointer.mouseHeld = !c.touch;
        pointer.mousePosition = {10.0f, 20.0f};
      }
      recorder.Record(f, pointer);
    }
    recorder.Finish(5);
    const std::string text = file.str();
    // Cuts off the header, which is everything up to the first newline, so only the frame lines
    // are compared.
    EXPECT_EQ(text.substr(text.find('\n') + 1), std::string(c.expected) + "\n") << c.what;

    std::string error;
    const std::optional<InputScript> script = InputScript::Parse(file, error);
    ASSERT_TRUE(script) << c.what << ": " << error;
    engine::ScriptedPointer pointer;
    for (std::uint64_t f = 1; f <= 5; ++f) script->Apply(f, pointer);
    // Both kinds of pointer are reduced to a count: the number of touches, or the held flag as 0
    // or 1. Either way exactly one press must still be down after the last frame.
    EXPECT_EQ(c.touch ? pointer.State().touches.size() : std::size_t{pointer.State().mouseHeld}, 1u) << c.what;
  }
}

TEST(Replay, BadFilesNameTheirLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const std::string header = R"({"roadfill":"input","version":1})";
  const Case cases[] = {
      {"", "line 1: expected the header {\"roadfill\":\"input\",\"version\":1,...}"},
      {R"({"frame":1})", "line 1: expected the header {\"roadfill\":\"input\",\"version\":1,...}"},
      {R"({"roadfill":"input","version":1,"dt":-1})",
       "line 1: dt: expected a frame time in seconds, more than 0 and at most 0.1"},
      {"HEADER\nnot json", "line 2: not a JSON object"},
      {"HEADER\n{\"frame\":0}", "line 2: frame: expected a frame number from 1 to 4294967296"},
      {"HEADER\n{\"frame\":5}\n{\"frame\":5}", "line 3: frames must increase"},
      {"HEADER\n{\"frame\":5,\"touches\":[[1,2]]}", "line 2: touches: expected [[id, x, y], ...]"},
      {"HEADER\n{\"frame\":5,\"mouse\":[1,\"x\"]}", "line 2: mouse: expected [x, y] or null"},
      // Values of the wrong JSON type are refused, not thrown.
      {R"({"roadfill":"input","version":"1"})",
       "line 1: expected the header {\"roadfill\":\"input\",\"version\":1,...}"},
      {R"({"roadfill":1,"version":1})", "line 1: expected the header {\"roadfill\":\"input\",\"version\":1,...}"},
      {R"({"roadfill":"input","version":1,"touch":"yes"})", "line 1: touch: expected true or false"},
      {"HEADER\n{\"frame\":5,\"end\":\"yes\"}", "line 2: end: expected true or false"},
      {"HEADER\n{\"frame\":5,\"touches\":[[\"a\",2,3]]}", "line 2: touches: expected [[id, x, y], ...]"},
      {"HEADER\n{\"frame\":5,\"touches\":[[4294967296,2,3]]}", "line 2: touches: expected [[id, x, y], ...]"},
      // Frame times a device never gives (after its clamp) would never end a level, or break the glide.
      {R"({"roadfill":"input","version":1,"dt":0})",
       "line 1: dt: expected a frame time in seconds, more than 0 and at most 0.1"},
      {R"({"roadfill":"input","version":1,"dt":1e9})",
       "line 1: dt: expected a frame time in seconds, more than 0 and at most 0.1"},
      {R"({"roadfill":"input","version":1,"dt":"x"})",
       "line 1: dt: expected a frame time in seconds, more than 0 and at most 0.1"},
      // A frame past any run's length, up to one that wraps a signed count.
      {"HEADER\n{\"frame\":4294967297,\"end\":true}", "line 2: frame: expected a frame number from 1 to 4294967296"},
      {"HEADER\n{\"frame\":9223372036854775808,\"end\":true}",
       "line 2: frame: expected a frame number from 1 to 4294967296"},
      {"HEADER\n{\"frame\":1e30,\"end\":true}", "line 2: frame: expected a frame number from 1 to 4294967296"},
      // Nesting is refused before it is parsed.
      {"HEADER\n{\"frame\":5,\"touches\":[[[[[[[[1]]]]]]]]}",
       "line 2: not a JSON object: arrays and objects nested deeper than 8 at column 29"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    // HEADER is six characters long, hence the 6. Cases without the word bring their own first
    // line, or none, and go to the parser unchanged.
    if (const auto at = text.find("HEADER"); at != std::string::npos) text.replace(at, 6, header);
    std::istringstream file(text);
    std::string error;
    EXPECT_FALSE(InputScript::Parse(file, error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
}

TEST(Replay, ALineNestedAHundredThousandDeepIsRefusedUnparsed) {
  std::istringstream file(R"({"roadfill":"input","version":1})"
                          "\n{\"frame\":1,\"touches\":" +
                          std::string(100000, '[') + std::string(100000, ']') + "}\n");
  std::string error;
  EXPECT_FALSE(InputScript::Parse(file, error));
  // The prefix is as long as in the nesting case above, so the refusal comes at the same column
  // 29. The remaining brackets make no difference to the message, and the depth of the input must
  // not exhaust the stack.
  EXPECT_EQ(error, "line 2: not a JSON object: arrays and objects nested deeper than 8 at column 29");
}

}  // namespace
