// The touch, camera, overlay and physics components as scene data.
#include <gtest/gtest.h>

#include "TestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/GameContent.h"
#include "rules/camera/CameraMan.h"
#include "rules/joystick/InputManager.h"
#include "rules/joystick/JoystickWidget.h"

namespace {

// References between objects are written as slash-separated paths from a root object, such as
// "Canvas/Joystick/Knob", so renaming or moving an object means changing the paths that name it.
constexpr const char* kScene = R"({
  "objects": [
    { "name": "InputManager", "components": { "InputManager": {} } },
    { "name": "CameraMan", "components": { "CameraMan": { "_gameCamera": "CameraMan/GameCamera", "_customCams": ["CameraMan/Top"] } },
      "children": [
        { "name": "GameCamera", "position": [0, 6, -8],
          "components": { "Camera": { "fieldOfView": 50, "nearClip": 0.5, "farClip": 300, "main": true } } },
        { "name": "Top", "position": [0, 40, 0],
          "components": { "Camera": { "orthographic": true, "orthographicSize": 12 } } } ] },
    { "name": "Canvas", "components": { "Canvas": { "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0 } },
      "children": [
        { "name": "Joystick",
          "components": { "RectTransform": { "sizeDelta": [360, 360] },
                          "Image": { "shape": "circle", "color": "#ffffff80" },
                          "JoystickWidget": { "_body": "Canvas/Joystick", "_handler": "Canvas/Joystick/Knob" } },
          "children": [ { "name": "Knob", "components": { "RectTransform": { "sizeDelta": [160, 160] },
                                                           "Image": { "shape": "circle" } } } ] } ] },
    { "name": "Crate", "position": [0, 3, 0],
      "components": { "BoxCollider": { "size": [1, 1, 1] }, "RigidBody": { "mass": 2 } } },
    { "name": "Ground", "position": [0, -0.5, 0], "components": { "BoxCollider": { "size": [10, 1, 10] } } }
  ]
})";

// Loads the scene from text, builds its objects in a test world, then reads the values back
// through the components and lets two seconds of physics run.
TEST(SceneContent, TouchCameraOverlayAndPhysicsComponentsComeFromSceneData) {
  game::GameContent content;
  content.Library().AddSceneFile("scene.json", kScene);
  ASSERT_TRUE(content.Library().Build()) << content.ProblemText();

  testing_support::TestWorld world;
  // Against the 1080 x 1920 reference both axes give 0.5 (540 / 1080 and 960 / 1920), so the
  // canvas scale is 0.5 whichever axis is matched.
  world.GetEngine().Screen() = {540, 960};
  // Declared after the world, so it is destroyed before the engine it was given.
  engine::PhysicsWorld physics(world.GetEngine());
  ASSERT_TRUE(content.InstantiateScene(world.GetScene()));

  CameraMan* director = CameraMan::Instance();
  ASSERT_NE(director, nullptr);
  engine::Camera* game = director->GameCamera();
  ASSERT_NE(game, nullptr);
  EXPECT_FLOAT_EQ(game->FieldOfView(), 50.0f);
  EXPECT_FLOAT_EQ(game->FarClip(), 300.0f);
  // Of the two cameras, GameCamera alone carries "main": true in the data.
  EXPECT_EQ(engine::Camera::Main(), game);
  EXPECT_FALSE(world.Find("Top")->ActiveSelf()) << "custom cameras start hidden";

  JoystickWidget* joystick = JoystickWidget::Instance();
  ASSERT_NE(joystick, nullptr);
  // The radii are measured here, so the checks below need this call first; Init then Reset is the
  // order a level start uses.
  joystick->Init();
  joystick->Reset();
  EXPECT_FLOAT_EQ(joystick->radius, 90.0f);  // 360 units at scale 0.5
  // The knob is 160 units wide: 80 pixels at scale 0.5, and half of that is 40.
  EXPECT_FLOAT_EQ(joystick->handlerRadius, 40.0f);
  EXPECT_EQ(InputManager::Instance()->BeginTouch().Size(), 1u);

  world.StepSeconds(2.0);
  // The ground is 1 high and centred at -0.5, so its top is at 0; the crate of side 1 falls from 3
  // and rests with its centre at 0.5.
  EXPECT_NEAR(world.Find("Crate")->GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(world.Find("Crate")->GetComponent<engine::RigidBody>()->Mass(), 2.0f);
}

TEST(SceneContent, BadValuesAreNamedAtLoadTime) {
  struct Case {
    const char* object;
    // The expected problem as file, object, component.field and message, without the line break
    // that ends it.
    const char* line;
  };
  // Each object holds a single mistake. Pad sets _handler, to itself, so that the missing _body is
  // all there is to report.
  const Case cases[] = {
      {R"({ "name": "Cam", "components": { "Camera": { "nearClip": 10, "farClip": 5 } } })",
       "t.json: Cam: Camera.farClip: expected a number above nearClip"},
      {R"({ "name": "Dot", "components": { "Image": { "shape": "square" } } })",
       "t.json: Dot: Image.shape: expected \"rectangle\", \"roundedRectangle\", \"circle\" or \"sprite\""},
      {R"({ "name": "Pad", "components": { "JoystickWidget": { "_handler": "Pad" } } })",
       "t.json: Pad: JoystickWidget._body: required object reference is not set"},
  };
  for (const Case& c : cases) {
    // A new content for each case keeps one case's problems out of the next one's text.
    game::GameContent content;
    content.Library().AddSceneFile("t.json", std::string(R"({ "objects": [ )") + c.object + " ] }");
    EXPECT_FALSE(content.Library().Build());
    // The whole text is compared, so a second reported problem would fail the case too.
    EXPECT_EQ(content.ProblemText(), std::string(c.line) + "\n");
  }
}

}  // namespace
