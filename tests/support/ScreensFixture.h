#pragma once

// Scenes for the level screens, booted headless, and scripted taps.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "ContentFixtures.h"
#include "TestWorld.h"
#include "engine/backend/native/LibuuidGenerator.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/SceneObject.h"
#include "engine/services/ScopedServices.h"
#include "engine/ui/Text.h"
#include "game/GameContent.h"
#include "rules/field/Field.h"
#include "rules/joystick/InputManager.h"
#include "rules/level/Level.h"
#include "rules/level/UI.h"

namespace screens_fixture {

// A small scene: Level on the fixture chain a -> b -> c, the input reader, a camera
// director with a perspective game camera and an orthographic custom one, an overlay
// with every block and text the screens name, and the big counter. A fixture level's
// run reaches its finish about six seconds after it starts: tests leave levels sooner.
inline constexpr const char* kScene = R"({ "objects": [
  { "name": "Level", "components": { "Level": { "_firstField": "a" } } },
  { "name": "InputManager", "components": { "InputManager": {} } },
  { "name": "CameraMan", "components": { "CameraMan": { "_gameCamera": "CameraMan/Game", "_customCams": ["CameraMan/Top"] } },
    "children": [
      { "name": "Game", "position": [0, 12, -6], "rotation": [38, 0, 0], "components": { "Camera": { "main": true } } },
      { "name": "Top", "position": [0, 40, 0], "rotation": [90, 0, 0],
        "components": { "Camera": { "orthographic": true, "orthographicSize": 18 } } } ] },
  { "name": "Canvas", "components": {
      "Canvas": {},
      "UI": { "Canvas": "Canvas", "_resultsBlock": "Canvas/Results", "_completeBlock": "Canvas/Results/Complete",
              "_failedBlock": "Canvas/Results/Failed", "_levelCompleteText": "Canvas/Results/Headline",
              "_numCoinsText": "Canvas/Results/Reward", "_numCoinsCalcText": "Canvas/Results/Calc",
              "_numCoinsTotal": "Canvas/Total", "_tutorial1": "Canvas/Prompt", "_tutorial2": "Canvas/Hand" } },
    "children": [
      { "name": "Prompt", "components": { "Text": { "text": "Tap to start" } } },
      { "name": "Hand", "components": { "Image": { "shape": "circle" } } },
      { "name": "Results", "active": false, "components": { "Image": {} }, "children": [
        { "name": "Headline", "components": { "Text": {} } },
        { "name": "Calc", "components": { "Text": {} } },
        { "name": "Reward", "components": { "Text": {} } },
        { "name": "Complete", "active": false, "components": { "Text": { "text": "Tap to continue" } } },
        { "name": "Failed", "active": false, "components": { "Text": { "text": "Tap to try again" } } } ] },
      { "name": "Total", "components": { "Text": { "text": "total from the scene" } } } ] },
  { "name": "BigCounter", "components": {
      "BigCounter": { "_text": "BigCounter/Count" },
      "Animator": { "clips": [ { "name": "Count", "tracks": [
        { "path": "Count", "property": "scale", "keys": [[0, [0, 0, 0]], [0.2, [2, 2, 2]], [0.4, [1, 1, 1]]] } ] } ] } },
    "children": [ { "name": "Count", "components": { "TextMesh": { "text": "0" } } } ] }
] })";

// A booted scene: the small one above or the shipped one (content/), on a phone
// screen, with a physics world so that taps find what lies under them. The content
// outlives the world, whose scene points into it; the physics world goes before the
// engine.
class ScreensWorld {
 public:
  enum class Source { fixture, shipped };

  explicit ScreensWorld(Source source = Source::fixture, engine::ScreenSize screen = {540, 960}) {
    bool built = false;
    if (source == Source::shipped) {
      built = content_.Load(content_fixtures::ShippedContent());
    } else {
      content_fixtures::AddFixtureTree(content_.Library(), "base", false);
      content_.Library().AddSceneFile("t/scene.json", kScene);
      built = content_.Library().Build();
    }
    // A failed boot stops the test here, with the content's problems as its one message.
    if (!built) throw std::runtime_error("the scene did not build:\n" + content_.ProblemText());
    world_.GetEngine().Screen() = screen;
    world_.Pointer().SetTouchSupported(true);
    content_.InstantiateScene(world_.GetScene());
  }

  const game::GameContent& Content() const { return content_; }
  testing_support::TestWorld& World() { return world_; }
  Level& GetLevel() { return *Level::Instance(); }
  Script::UI& Screens() { return *Script::UI::Instance(); }
  InputManager& Input() { return *InputManager::Instance(); }

  engine::SceneObject& Object(const std::string& name) {
    engine::SceneObject* object = world_.Find(name);
    EXPECT_NE(object, nullptr) << name;
    return *object;
  }
  bool Active(const std::string& name) { return Object(name).ActiveSelf(); }
  std::string TextOf(const std::string& name) { return Object(name).GetComponent<engine::Text>()->GetText(); }
  // Which template the live field was copied from (a copy's root is named after it).
  std::string FieldName() {
    Field* field = GetLevel().Field();
    return field != nullptr ? field->Object().Name() : "";
  }

  // A finger down for one frame and up in the next: one BeginTouch, in the first frame.
  void Tap(engine::Vec2 at = {270, 480}) {
    world_.Pointer().TouchDown(0, at);
    world_.Step();
    world_.Pointer().TouchUp(0);
    world_.Step();
  }
  // The level's field is built three frame ends after StartLevel.
  void AwaitBuild() { world_.Step(3); }
  // The first level built and its start prompt tapped away, as a player starts the game.
  void Start() {
    AwaitBuild();
    Tap();
  }
  // A won level left through its results screen: the next level is being built.
  void WinAndLeave() {
    GetLevel().LevelComplete(0);
    Tap();
  }

 private:
  // The shipped scene starts the services: its user id comes from a real generator.
  engine::LibuuidGenerator uuid_;
  engine::ScopedServices services_{{nullptr, &uuid_, nullptr, nullptr, nullptr}};
  game::GameContent content_;
  testing_support::TestWorld world_;
  engine::PhysicsWorld physics_{world_.GetEngine()};
};

// Counts its calls: the start or end-screen callback a test hands the screens.
class Clicks final : public engine::Behaviour {
 public:
  void OnClick() { ++count; }
  Script::UI::Click Callback() { return Script::UI::Click::Bind(this, &Clicks::OnClick); }
  int count = 0;
};

}  // namespace screens_fixture
