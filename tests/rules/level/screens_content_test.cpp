// The screens and the big counter as scene data: what the loader refuses, and what
// the shipped scene must give the player (a joystick that reaches every column, a
// camera that shows the road, an overlay that fits the screen).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "ContentFixtures.h"
#include "ScreensFixture.h"
#include "TestWorld.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/GameContent.h"
#include "rules/camera/CameraMan.h"
#include "rules/field/Field.h"
#include "rules/joystick/JoystickWidget.h"

namespace {

using screens_fixture::ScreensWorld;

std::string Without(std::string text, const std::string& part) {
  const std::size_t at = text.find(part);
  EXPECT_NE(at, std::string::npos) << part;
  if (at != std::string::npos) text.erase(at, part.size());
  return text;
}

std::string ProblemsOf(const std::string& scene) {
  game::GameContent content;
  content_fixtures::AddFixtureTree(content.Library(), "base", false);
  content.Library().AddSceneFile("t/scene.json", scene);
  EXPECT_FALSE(content.Library().Build());
  return content.ProblemText();
}

TEST(ScreensContent, TheBlocksTextsAndCountTextMustBeSet) {
  const std::string scene = screens_fixture::kScene;
  EXPECT_EQ(ProblemsOf(Without(scene, R"(, "_tutorial2": "Canvas/Hand")")),
            "t/scene.json: Canvas: UI._tutorial2: required object reference is not set\n");
  EXPECT_EQ(ProblemsOf(Without(scene, R"("_text": "BigCounter/Count")")),
            "t/scene.json: BigCounter: BigCounter._text: required object reference is not set\n");
  // A text reference must name an overlay text, not a picture.
  std::string picture = scene;
  picture.replace(picture.find(R"("_numCoinsTotal": "Canvas/Total")"), 32, R"("_numCoinsTotal": "Canvas/Hand" )");
  EXPECT_EQ(ProblemsOf(picture),
            "t/scene.json: Canvas: UI._numCoinsTotal: object 'Canvas/Hand' has no Text component\n");
}

TEST(ScreensContent, BadAnimationClipsAreNamed) {
  struct Case {
    const char* clips;
    const char* problem;
  };
  const Case cases[] = {
      {R"([{"name": "Count", "tracks": [{"path": "Text", "property": "size", "keys": [[0, [1, 1, 1]]]}]}])",
       R"(clip 0: track 0: property: expected "position", "rotation" or "scale")"},
      {R"([{"name": "Count", "tracks": [{"property": "scale", "keys": [[0.3, [1, 1, 1]], [0.1, [2, 2, 2]]]}]}])",
       "clip 0: track 0: key 1: times start at 0 and never decrease"},
      {R"([{"name": "Count", "tracks": [{"property": "scale", "keys": [[0, [1, 1]]]}]}])",
       "clip 0: track 0: key 0: expected [time, [x, y, z]]"},
      {R"([{"name": "Count", "tracks": [{"property": "scale"}]}])",
       "clip 0: track 0: keys: expected an array of [time, [x, y, z]]"},
      {R"([{"name": "Count"}, {"tracks": []}])", R"(clip 1: expected {"name": trigger, "tracks": [...]} with a name)"},
      {R"([{"name": "Count", "loop": true}])", "clip 0: a clip has no 'loop'"},
      {R"({"name": "Count"})", R"(expected an array of clips {"name", "tracks"})"},
  };
  for (const Case& c : cases) {
    game::GameContent content;
    content.Library().AddSceneFile(
        "t.json", std::string(R"({ "objects": [ { "name": "Pop", "components": { "Animator": { "clips": )") + c.clips +
                      " } } } ] }");
    EXPECT_FALSE(content.Library().Build());
    EXPECT_EQ(content.ProblemText(), std::string("t.json: Pop: Animator.clips: ") + c.problem + "\n");
  }
}

// The dropper reaches the rightmost column from a Delta of 0.55 on: the knob must be
// small enough against the base to get there.
TEST(ShippedScreens, TheJoystickReachesTheOuterColumns) {
  ScreensWorld scene(ScreensWorld::Source::shipped);
  scene.AwaitBuild();
  JoystickWidget* joystick = JoystickWidget::Instance();
  joystick->Init();  // as every level start does
  EXPECT_GT(joystick->radius, 0.0f);
  EXPECT_NEAR(joystick->handlerRadius / joystick->radius, 0.3f, 0.01f);

  auto& pointer = scene.World().Pointer();
  pointer.TouchDown(0, {270, 300});
  scene.World().Step();
  pointer.TouchMove(0, {520, 300});
  scene.World().Step();
  EXPECT_GT(joystick->Delta().x, 0.55f);
  pointer.TouchMove(0, {20, 300});
  scene.World().Step();
  EXPECT_LT(joystick->Delta().x, -0.55f);
}

// One column of steering is a thumb's step on a phone: on a 390 x 844 screen at a
// device pixel ratio of 3 (1170 x 2532 pixels) a drag of at least 30 CSS px, and the
// outer column within reach of a drag that keeps the base where the thumb came down.
TEST(ShippedScreens, OneColumnOfSteeringIsAThumbsStep) {
  ScreensWorld scene(ScreensWorld::Source::shipped, engine::ScreenSize{1170, 2532, 3.0f});
  scene.AwaitBuild();
  JoystickWidget* joystick = JoystickWidget::Instance();
  joystick->Init();
  const float dpr = 3.0f;
  // Column c starts at a Delta.x of c / 4 (the machine's four columns per unit).
  const float columnCss = joystick->radius * 0.25f / dpr;
  EXPECT_GE(columnCss, 30.0f);
  EXPECT_LE(columnCss, 45.0f);  // and the whole road still within one thumb's sweep

  // Dragged right by 2.2 columns from the middle of the screen, the stick asks for the
  // rightmost column, the base stays put, and the screen holds the base.
  auto& pointer = scene.World().Pointer();
  pointer.TouchDown(0, {585, 600});
  scene.World().Step();
  pointer.TouchMove(0, {585 + 2.2f * columnCss * dpr, 600});
  scene.World().Step();
  EXPECT_GE(joystick->Delta().x, 0.5f);
  EXPECT_LT(joystick->Delta().x, 0.6f);
  EXPECT_LE(2.0f * joystick->radius, 1170.0f);
}

// Seen from the game camera, the five columns lie on screen at the machine's start and
// during a run (when the camera keeps CameraOffset behind its start offset), with the
// road ahead visible above the machine.
TEST(ShippedScreens, TheGameCameraShowsTheRoadAheadOfTheMachine) {
  ScreensWorld scene(ScreensWorld::Source::shipped);
  const engine::Camera* camera = CameraMan::Instance()->GameCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_FALSE(camera->IsOrthographic());

  std::set<float> offsets{0.0f};
  const auto* level = scene.Content().Library().SceneTemplate()->FindComponent(0, typeid(Level));
  ASSERT_NE(level, nullptr);
  for (engine::TemplateRef<Field> t = *level->Value<engine::TemplateRef<Field>>("_firstField"); t.IsSet();) {
    offsets.insert(*t.FieldValue<float>("CameraOffset"));
    const auto* next = t.FieldValue<engine::TemplateRef<Field>>("Next");
    t = next != nullptr ? *next : engine::TemplateRef<Field>();
  }
  for (const float offset : offsets) {
    SCOPED_TRACE("camera offset " + std::to_string(offset));
    for (const float ahead : {0.0f, 20.0f}) {  // the machine's row, and ten rows on
      for (const float x : {-4.0f, -2.0f, 0.0f, 2.0f, 4.0f}) {
        const engine::Vec3 p = camera->WorldToScreenPoint({x, 0.0f, offset + ahead});
        EXPECT_GT(p.z, 0.0f);
        EXPECT_GT(p.x, 0.0f) << x << " " << ahead;
        EXPECT_LT(p.x, 540.0f) << x << " " << ahead;
        EXPECT_GT(p.y, 0.0f) << x << " " << ahead;
        EXPECT_LT(p.y, ahead == 0.0f ? 480.0f : 960.0f) << x << " " << ahead;
      }
    }
  }
}

// Every picture and text of the screens lies on screen, on a 9:16 phone and a tall one.
TEST(ShippedScreens, TheOverlayFitsTheScreen) {
  for (const engine::ScreenSize screen : {engine::ScreenSize{540, 960}, engine::ScreenSize{1080, 2400}}) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    ScreensWorld scene(ScreensWorld::Source::shipped, screen);
    scene.World().Step();
    engine::SceneObject* canvas = scene.World().Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    std::vector<engine::Graphic*> graphics;
    canvas->GetComponentsInChildren(graphics, true);
    const engine::Transform& joystick = scene.Object("Joystick").GetTransform();
    int checked = 0;
    for (const engine::Graphic* graphic : graphics) {
      const std::string name = graphic->Object().Name();
      // The joystick and its parts are placed under the finger.
      const engine::Transform& at = graphic->Object().GetTransform();
      if (at.IsChildOf(joystick)) continue;
      const engine::RectTransform* rect = graphic->GetRectTransform();
      ASSERT_NE(rect, nullptr) << name;
      for (const engine::Vec3& corner : rect->WorldCorners()) {
        EXPECT_GE(corner.x, 0.0f) << name;
        EXPECT_LE(corner.x, static_cast<float>(screen.width)) << name;
        EXPECT_GE(corner.y, 0.0f) << name;
        EXPECT_LE(corner.y, static_cast<float>(screen.height)) << name;
      }
      ++checked;
    }
    EXPECT_GE(checked, 15);
    // The coin total sits 40 reference units in from the top right corner.
    const float scale = static_cast<float>(screen.width) / 1080.0f;
    const engine::Vec3 corner = scene.Object("CoinTotal").GetComponent<engine::RectTransform>()->WorldCorners()[2];
    EXPECT_FLOAT_EQ(corner.x, static_cast<float>(screen.width) - 40.0f * scale);
    EXPECT_FLOAT_EQ(corner.y, static_cast<float>(screen.height) - 40.0f * scale);
  }
}

}  // namespace
