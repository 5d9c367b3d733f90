#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "rules/joystick/InputManager.h"

namespace {

using engine::Transform;
using engine::Vec2;
using engine::Vec3;

// Writes every event it hears as one line: "begin 10,20 crate", "move 12,20 +2,0 -".
class EventLog final : public engine::Behaviour {
 public:
  void OnBegin(Vec2 p, Transform* hit) { lines.push_back("begin " + At(p) + " " + Name(hit)); }
  void OnMove(Vec2 p, Vec2 d, Transform* hit) { lines.push_back("move " + At(p) + " " + By(d) + " " + Name(hit)); }
  void OnEnd(Vec2 p, Transform* hit) { lines.push_back("end " + At(p) + " " + Name(hit)); }

  void Listen(InputManager& input) {
    input.BeginTouch().Add(InputManager::TouchListener::Bind(this, &EventLog::OnBegin));
    input.TouchMove().Add(InputManager::MoveListener::Bind(this, &EventLog::OnMove));
    input.EndTouch().Add(InputManager::TouchListener::Bind(this, &EventLog::OnEnd));
  }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }

  std::vector<std::string> lines;

 private:
  static std::string At(Vec2 p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }
  static std::string By(Vec2 d) {
    auto sign = [](float v) { return (v >= 0 ? "+" : "") + std::to_string(int(v)); };
    return sign(d.x) + "," + sign(d.y);
  }
  static std::string Name(Transform* hit) { return hit ? hit->Object().Name() : "-"; }
};

using Lines = std::vector<std::string>;

class InputManagerTest : public ::testing::Test {
 protected:
  InputManagerTest() {
    world.GetEngine().Screen() = {540, 960};
    input = &world.CreateWith<InputManager>("Input");
    log = &world.CreateWith<EventLog>("Log");
    log->Listen(*input);
    // A camera at the origin looking along +z, and a crate straight ahead of it that
    // fills the middle of the screen; the edges of the screen show empty sky.
    world.CreateWith<engine::Camera>("Camera");
    engine::SceneObject& crate = world.Create("crate");
    crate.GetTransform().SetPosition(Vec3(0, 0, 10));
    crate.AddComponent<engine::BoxCollider>().SetSize(Vec3(2, 2, 1));
  }
  void Touching() { world.Pointer().SetTouchSupported(true); }

  testing_support::TestWorld world;
  engine::PhysicsWorld physics{world.GetEngine()};
  InputManager* input = nullptr;
  EventLog* log = nullptr;
  static constexpr Vec2 kCentre{270, 480};
  static constexpr Vec2 kSky{10, 950};
};

TEST_F(InputManagerTest, FingerEventsFollowTheTouchTable) {
  Touching();
  auto& pointer = world.Pointer();

  // Down and up between two frames: the device still shows it for one frame, so the
  // tap begins in that frame and ends in the next.
  pointer.TouchDown(0, kCentre);
  pointer.TouchUp(0);
  world.Step();
  EXPECT_EQ(log->Take(), Lines{"begin 270,480 crate"});
  world.Step();
  EXPECT_EQ(log->Take(), Lines{"end 270,480 crate"});
  world.Step();
  EXPECT_EQ(log->Take(), Lines{});

  // One frame down: begin in it, end in the next.
  pointer.TouchDown(0, kCentre);
  world.Step();
  EXPECT_TRUE(input->Touch());
  pointer.TouchUp(0);
  world.Step();
  EXPECT_EQ(log->Take(), (Lines{"begin 270,480 crate", "end 270,480 crate"}));
  EXPECT_FALSE(input->Touch());

  // Held still: no move; moved: one move with the movement; the end reports the last
  // position seen and what is under it there.
  pointer.TouchDown(0, Vec2(100, 100));
  world.Step(3);
  pointer.TouchMove(0, Vec2(104, 90));
  pointer.TouchMove(0, Vec2(110, 95));  // two moves within a frame add up
  world.Step();
  world.Step(2);
  pointer.TouchMove(0, kCentre);
  world.Step();
  pointer.TouchUp(0);
  world.Step();
  world.Step(2);
  EXPECT_EQ(log->Take(),
            (Lines{"begin 100,100 -", "move 110,95 +10,-5 -", "move 270,480 +160,+385 crate", "end 270,480 crate"}));
}

TEST_F(InputManagerTest, HeldMouseMovesEveryFrameAndEndsWhereItWasLastSeen) {
  auto& pointer = world.Pointer();
  pointer.MouseDown(kSky);
  world.Step();
  world.Step(2);  // held still: moves with zero movement
  pointer.MouseMove(Vec2(30, 900));
  world.Step();
  pointer.MouseMove(kCentre);  // released in the same frame as this move: not read
  pointer.MouseUp();
  world.Step();
  EXPECT_EQ(log->Take(), (Lines{"begin 10,950 -", "move 10,950 +0,+0 -", "move 10,950 +0,+0 -", "move 30,900 +20,-50 -",
                                "end 30,900 -"}));
}

TEST_F(InputManagerTest, OnlyTheFirstFingerIsFollowed) {
  Touching();
  auto& pointer = world.Pointer();
  pointer.TouchDown(0, Vec2(100, 100));
  world.Step();
  pointer.TouchDown(1, Vec2(400, 400));
  world.Step();
  pointer.TouchMove(1, Vec2(420, 400));  // the second finger's moves are not ours
  world.Step();
  // The first finger lifts: the touch goes on at the second, moving only if it moves.
  pointer.TouchUp(0);
  world.Step();
  pointer.TouchMove(1, Vec2(430, 410));
  world.Step();
  pointer.TouchUp(1);
  world.Step();
  EXPECT_EQ(log->Take(), (Lines{"begin 100,100 -", "move 430,410 +10,+10 -", "end 430,410 -"}));
}

TEST_F(InputManagerTest, TouchDevicesIgnoreTheMouseAndMiceIgnoreTouches) {
  auto& pointer = world.Pointer();
  pointer.TouchDown(0, kCentre);
  world.Step();
  EXPECT_EQ(log->Take(), Lines{});
  pointer.TouchUp(0);
  Touching();
  pointer.MouseDown(kCentre);
  world.Step();
  EXPECT_EQ(log->Take(), Lines{});
  EXPECT_FALSE(input->Touch());
}

TEST_F(InputManagerTest, HitSkipsIgnoreRaycastObjectsAndIsNoneWithoutCamera) {
  Touching();
  auto& pointer = world.Pointer();
  engine::SceneObject& glass = world.Create("glass");
  glass.GetTransform().SetPosition(Vec3(0, 0, 5));
  glass.AddComponent<engine::BoxCollider>().SetLayer(engine::PhysicsLayer::kIgnoreRaycast);
  pointer.TouchDown(0, kCentre);
  world.Step();
  pointer.TouchUp(0);
  world.Step();
  EXPECT_EQ(log->Take(), (Lines{"begin 270,480 crate", "end 270,480 crate"}));

  world.Find("Camera")->SetActive(false);
  pointer.TouchDown(0, kCentre);
  world.Step();
  EXPECT_EQ(log->Take(), Lines{"begin 270,480 -"});
}

// The level screens take a tap and unsubscribe inside the delivery; the joystick,
// registered after them, must still hear that tap.
TEST_F(InputManagerTest, ListenerRemovingItselfDoesNotStopLaterListeners) {
  struct OneShot final : engine::Behaviour {
    int taps = 0;
    void OnTap(Vec2, Transform*) {
      ++taps;
      InputManager::Instance()->BeginTouch().Remove(InputManager::TouchListener::Bind(this, &OneShot::OnTap));
    }
  };
  input->ResetListeners();
  auto& first = world.CreateWith<OneShot>("prompt");
  input->BeginTouch().Add(InputManager::TouchListener::Bind(&first, &OneShot::OnTap));
  log->Listen(*input);
  Touching();
  for (int tap = 0; tap < 2; ++tap) {
    world.Pointer().TouchDown(0, kSky);
    world.Step();
    world.Pointer().TouchUp(0);
    world.Step();
  }
  EXPECT_EQ(first.taps, 1);
  EXPECT_EQ(log->Take(), (Lines{"begin 10,950 -", "end 10,950 -", "begin 10,950 -", "end 10,950 -"}));
}

TEST_F(InputManagerTest, DeadListenersAreSkippedAndResetEmptiesTheLists) {
  Touching();
  auto& second = world.CreateWith<EventLog>("second");
  second.Listen(*input);
  world.GetScene().Destroy(second.Object());
  world.Step();
  world.Pointer().TouchDown(0, kSky);
  world.Step();
  EXPECT_EQ(log->Take(), Lines{"begin 10,950 -"});

  input->ResetListeners();
  world.Pointer().TouchUp(0);
  world.Step();
  EXPECT_EQ(log->Take(), Lines{});
  EXPECT_FALSE(input->Touch()) << "the touch still ends with nobody listening";
}

}  // namespace
