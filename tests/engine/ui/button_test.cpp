// Overlay buttons own the presses that begin on them: the click comes at once, and the
// rest of the game never sees that finger (or that mouse press) at all.
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <vector>

#include "TestWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

using engine::Vec2;

// Counts its button's clicks.
struct ClickCounter final : engine::Behaviour {
  int clicks = 0;
  void Count() { ++clicks; }
};

class ButtonTest : public ::testing::Test {
 protected:
  // Puts one button in the middle of the screen with a counter on the same object. The closing
  // step runs a full frame before a test makes its first press.
  ButtonTest() {
    world.GetEngine().Screen() = {540, 960};
    engine::Canvas& canvas = world.CreateWith<engine::Canvas>("Canvas");
    canvas.SetScaleMode(engine::Canvas::ScaleMode::constantPixelSize);  // units are pixels
    engine::SceneObject& object = world.Create("Button", &canvas.Object());
    button = &object.AddComponent<engine::Button>();
    object.GetComponent<engine::RectTransform>()->SetSizeDelta({100.0f, 100.0f});  // 220..320 x 430..530
    counter = &object.AddComponent<ClickCounter>();
    button->Clicked().Add(engine::Callback<>::Bind(counter, &ClickCounter::Count));
    // Touch is the default for these tests; the mouse test switches it off again.
    world.Pointer().SetTouchSupported(true);
    world.Step();
  }
  // Reads the engine's pointer state, which is what game code gets after buttons have taken their
  // fingers. The tests feed input through world.Pointer() instead, so a finger can be down there
  // and missing here.
  std::vector<int> FingersTheGameSees() {
    std::vector<int> ids;
    for (const engine::TouchPoint& t : world.GetEngine().Pointer().touches) ids.push_back(t.fingerId);
    return ids;
  }

  testing_support::TestWorld world;
  engine::Button* button = nullptr;
  ClickCounter* counter = nullptr;
  // The centre of the 540 x 960 screen, and so of the button. The other point has the same x, but
  // its y of 200 is 230 pixels outside the button's 430..530.
  static constexpr Vec2 kOnButton{270.0f, 480.0f};
  static constexpr Vec2 kElsewhere{270.0f, 200.0f};
};

TEST_F(ButtonTest, AFingerDownOnTheButtonClicksOnceAndIsNeverSeenUntilItLifts) {
  world.Pointer().TouchDown(1, kOnButton);
  world.Step();
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_TRUE(FingersTheGameSees().empty());
  world.Pointer().TouchMove(1, kElsewhere);  // dragged off, still the button's
  world.Step(3);
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_TRUE(FingersTheGameSees().empty());
  world.Pointer().TouchUp(1);
  world.Step();
  // Ownership ends with the lift: the id 1 is reused here, and the new touch must be judged by
  // where it begins.
  world.Pointer().TouchDown(1, kElsewhere);  // the same finger again, elsewhere: the game's
  world.Step();
  EXPECT_EQ(FingersTheGameSees(), std::vector<int>{1});
  EXPECT_EQ(counter->clicks, 1);
}

TEST_F(ButtonTest, OnlyATouchThatBeginsOnTheButtonIsTaken) {
  world.Pointer().TouchDown(1, kElsewhere);
  world.Step();
  world.Pointer().TouchMove(1, kOnButton);  // a drag onto the button stays the game's
  world.Pointer().TouchDown(2, kOnButton);  // a second finger on it is the button's
  world.Step();
  EXPECT_EQ(FingersTheGameSees(), std::vector<int>{1});
  // Finger 1 keeps its full movement of (0, 280) even though finger 2 is taken from the list in
  // the same frame.
  EXPECT_EQ(world.GetEngine().Pointer().touches.front().deltaPosition, kOnButton - kElsewhere);
  EXPECT_EQ(counter->clicks, 1);
}

TEST_F(ButtonTest, AHiddenOrDisabledButtonTakesNothing) {
  for (bool hide : {true, false}) {
    if (hide)
      button->Object().SetActive(false);
    else
      button->SetEnabled(false);
    world.Pointer().TouchDown(1, kOnButton);
    world.Step();
    EXPECT_EQ(FingersTheGameSees(), std::vector<int>{1});
    // The finger is lifted and the lift stepped before the button comes back, so no press is left
    // over to click it or to carry into the next round.
    world.Pointer().TouchUp(1);
    world.Step();
    button->Object().SetActive(true);
    button->SetEnabled(true);
  }
  EXPECT_EQ(counter->clicks, 0);
}

TEST_F(ButtonTest, AMousePressOnTheButtonReadsAsNoPressUntilReleased) {
  // Without touch support the press has to arrive through the mouse state, which has one held flag
  // instead of a list of fingers.
  world.Pointer().SetTouchSupported(false);
  world.Pointer().MouseDown(kOnButton);
  world.Step();
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_FALSE(world.GetEngine().Pointer().mouseHeld);
  // Dragging off the button does not hand the press back: mouseHeld stays false until a release
  // and a new press elsewhere.
  world.Pointer().MouseMove(kElsewhere);
  world.Step();
  EXPECT_FALSE(world.GetEngine().Pointer().mouseHeld);
  world.Pointer().MouseUp();
  world.Step();
  world.Pointer().MouseDown(kElsewhere);
  world.Step();
  EXPECT_TRUE(world.GetEngine().Pointer().mouseHeld);
  EXPECT_EQ(counter->clicks, 1);
}

TEST_F(ButtonTest, AButtonDestroyedWhileItsFingerIsDownLetsTheGameHaveTheNextTouch) {
  world.Pointer().TouchDown(1, kOnButton);
  world.Step();
  // The fixture's button and counter pointers dangle once the step below has destroyed the object.
  // The Ref empties instead, so it is the one to ask afterwards.
  const engine::Ref<engine::Button> handle(button);
  world.GetScene().Destroy(button->Object());
  world.Step();
  EXPECT_FALSE(handle);
  EXPECT_TRUE(FingersTheGameSees().empty()) << "the finger it took stays taken until it lifts";
  world.Pointer().TouchUp(1);
  world.Step();
  // The same spot as before, but no button is left there, so the finger goes to the game.
  world.Pointer().TouchDown(1, kOnButton);
  world.Step();
  EXPECT_EQ(FingersTheGameSees(), std::vector<int>{1});
}

}  // namespace
