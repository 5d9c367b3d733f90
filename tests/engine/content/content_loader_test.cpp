/*
 * Feeds JSON text to a content library and checks the live objects that come out. Each test adds
 * files to a Loaded, which registers the Probe component and builds the library on the first Get,
 * so files must be added before it. Templates are then instantiated into a TestWorld scene, where
 * Probe's fields hold what the loader wrote and its Awake notes show how complete the copy was
 * when it woke. Tests of scene files and of faulty content call Build on the library themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ContentLibrary.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Color;
using engine::Ref;
using engine::SceneObject;
using engine::TemplateRef;
using engine::Vec2;
using engine::Vec3;
using testing_support::TestWorld;

// A component with a field of every kind the loader knows; Awake records what it saw.
class Probe final : public engine::Behaviour {
 public:
  std::int32_t count = 0;
  float speed = 0.0f;
  bool flag = false;
  std::string label;
  Vec2 v2{0.0f};
  Vec3 v3{0.0f};
  Color color;
  engine::Quat turn = engine::QuatIdentity();
  std::vector<std::int32_t> ints;
  std::vector<Vec3> points;
  Ref<SceneObject> target;
  // References name objects by path in JSON; a Ref to a component type resolves to that component
  // on the object found, a Ref<SceneObject> to the object itself.
  Ref<Probe> peer;
  std::vector<Ref<SceneObject>> targets;
  TemplateRef<SceneObject> spawn;
  TemplateRef<Probe> probeTemplate;
  std::vector<TemplateRef<SceneObject>> spawns;

  // The three AtAwake members are left out of DescribeFields, so JSON cannot set them and they
  // hold only what Awake measured.
  bool peerSetAtAwake = false;
  std::size_t childrenAtAwake = 0;
  Vec3 positionAtAwake{0.0f};
  // Copies the state instead of checking it here, because later changes to the object would hide
  // whether it was already right when Awake ran.
  void Awake() override {
    peerSetAtAwake = peer.IsAlive();
    childrenAtAwake = GetTransform().ChildCount();
    positionAtAwake = GetTransform().Position();
  }

  // Ties each JSON key to a member. A new field must be listed here as well as declared, or the
  // loader has no key for it.
  static void DescribeFields(engine::ComponentFields<Probe>& f) {
    f.Field("count", &Probe::count);
    f.Field("speed", &Probe::speed);
    f.Field("flag", &Probe::flag);
    f.Field("label", &Probe::label);
    f.Field("v2", &Probe::v2);
    f.Field("v3", &Probe::v3);
    f.Field("color", &Probe::color);
    f.Field("turn", &Probe::turn);
    f.Field("ints", &Probe::ints);
    f.Field("points", &Probe::points);
    f.Field("target", &Probe::target);
    f.Field("peer", &Probe::peer);
    f.Field("targets", &Probe::targets);
    f.Field("spawn", &Probe::spawn);
    f.Field("probeTemplate", &Probe::probeTemplate);
    f.Field("spawns", &Probe::spawns);
  }
};

// Keeps a registry and a library together for one test.
class Loaded {
 public:
  // Probe has to be registered before content that uses it is built, since the files name it only
  // by the string "Probe".
  Loaded() : library(registry) { registry.Register<Probe>("Probe"); }
  // The file's name without folder and extension becomes the template's name: Add("limb", ...)
  // makes t/limb.json, which "extends": "limb" and Get("limb") both find.
  void Add(const std::string& name, const std::string& json) { library.AddTemplateFile("t/" + name + ".json", json); }
  const engine::Template& Get(const std::string& name) {
    // The short circuit builds once: after a success built_ is true and Build is not called again.
    // After a failure built_ stays false, so the next Get builds again and reports again.
    EXPECT_TRUE(built_ || (built_ = library.Build())) << Problems();
    const engine::Template* t = library.FindTemplate(name);
    EXPECT_NE(t, nullptr) << name;
    return *t;
  }
  std::string Problems() const {
    std::string text;
    for (const auto& p : library.Problems()) text += p.ToString() + "\n";
    return text;
  }

  // The registry is declared before the library because members are constructed in that order and
  // the library's constructor takes the registry; destruction then runs the other way round.
  engine::ComponentRegistry registry;
  engine::ContentLibrary library;

 private:
  bool built_ = false;
};

// The object must carry a Probe, as the pointer is dereferenced unchecked.
Probe& ProbeOf(SceneObject& object) { return *object.GetComponent<Probe>(); }
SceneObject& Child(SceneObject& object, const std::string& name) { return object.GetTransform().Find(name)->Object(); }

TEST(ContentLoader, EveryValueKindLandsOnTheCopy) {
  Loaded content;
  content.Add("other", R"({ "components": { "Probe": { "label": "other" } } })");
  content.Add("third", R"({ "components": { "Probe": { "label": "third" } } })");
  // No value here equals Probe's default, so a field the loader skipped would show up as a
  // failure. The exception is target, peer and targets, which are left out.
  content.Add("all", R"({
    "name": "All", "position": [1, 2, 3], "scale": 2,
    "components": { "Probe": {
      "count": -7, "speed": 2.5, "flag": true, "label": "hi", "v2": [1, 2], "v3": [3, 4, 5],
      "color": "#ff800080", "turn": [0, 90, 0], "ints": [1, 16, 0], "points": [[0, 0, 1], [1, 1, 1]],
      "spawn": "other", "probeTemplate": "other", "spawns": ["other", "third"]
    } }
  })");
  TestWorld world;
  SceneObject& copy = content.Get("all").Instantiate(world.GetScene());
  const Probe& p = ProbeOf(copy);
  EXPECT_EQ(copy.Name(), "All");
  EXPECT_EQ(copy.GetTransform().Position(), Vec3(1, 2, 3));
  EXPECT_EQ(copy.GetTransform().LocalScale(), Vec3(2));
  EXPECT_EQ(p.count, -7);
  EXPECT_FLOAT_EQ(p.speed, 2.5f);
  EXPECT_TRUE(p.flag);
  EXPECT_EQ(p.label, "hi");
  EXPECT_EQ(p.v2, Vec2(1, 2));
  EXPECT_EQ(p.v3, Vec3(3, 4, 5));
  // The digits read as red, green, blue, alpha: ff gives 1, 80 is 128 and gives 128/255, 00 gives
  // 0, and the last 80 gives an alpha of 128/255.
  EXPECT_EQ(p.color, (Color{1.0f, 128 / 255.0f, 0.0f, 128 / 255.0f}));
  // The three numbers of "turn" are angles in degrees. A quarter turn about Y takes +Z to +X, and
  // checking the rotated vector avoids depending on the quaternion's sign; the tolerance takes up
  // float rounding.
  EXPECT_NEAR(glm::length((p.turn * Vec3(0, 0, 1)) - Vec3(1, 0, 0)), 0.0f, 1e-5f);
  EXPECT_EQ(p.ints, (std::vector<std::int32_t>{1, 16, 0}));
  EXPECT_EQ(p.points, (std::vector<Vec3>{{0, 0, 1}, {1, 1, 1}}));
  // Compares addresses: a template reference points at the library's own template, so it is valid
  // only while the library lives.
  EXPECT_EQ(p.spawn.Get(), &content.Get("other"));
  ASSERT_EQ(p.spawns.size(), 2u);
  EXPECT_EQ(p.spawns[1].Get(), &content.Get("third"));
  // A template reference instantiates to the component its type names.
  Probe* spawned = p.probeTemplate.Instantiate(world.GetScene());
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->label, "other");
  EXPECT_EQ(*p.probeTemplate.FieldValue<std::string>("label"), "other");
  // FieldValue answers from what the template's files wrote, not from the component's defaults, so
  // an unwritten field gives null and not 0.
  EXPECT_EQ(p.probeTemplate.FieldValue<std::int32_t>("count"), nullptr);  // left at its default
}

TEST(ContentLoader, ReferencesInsideACopyPointIntoThatCopyAndAreSetBeforeAwake) {
  Loaded content;
  // Paths start at the template's root, not at the object that holds the reference. So "." on Arm
  // means the root, and "Arm/Hand" on the root goes down two levels.
  content.Add("pair", R"({
    "components": { "Probe": { "target": "Arm/Hand", "peer": "Arm", "targets": [".", "Arm"] } },
    "children": [ { "name": "Arm", "components": { "Probe": { "peer": "." } },
                    "children": [ { "name": "Hand" } ] } ]
  })");
  TestWorld world;
  const engine::Template& pair = content.Get("pair");
  SceneObject& first = pair.Instantiate(world.GetScene());
  SceneObject& second = pair.Instantiate(world.GetScene());
  // Both copies get the same checks, so a reference that pointed into the template or into the
  // other copy would fail in one of them.
  for (SceneObject* copy : {&first, &second}) {
    SceneObject& arm = Child(*copy, "Arm");
    const Probe& root = ProbeOf(*copy);
    EXPECT_EQ(root.target.Get(), &Child(arm, "Hand"));
    EXPECT_EQ(root.peer.Get(), arm.GetComponent<Probe>());
    ASSERT_EQ(root.targets.size(), 2u);
    EXPECT_EQ(root.targets[0].Get(), copy);
    EXPECT_EQ(root.targets[1].Get(), &arm);
    EXPECT_EQ(ProbeOf(arm).peer.Get(), &root);
    // The whole copy existed, references set, when the first Awake ran.
    EXPECT_TRUE(root.peerSetAtAwake);
    // Hand does not count, being a child of Arm.
    EXPECT_EQ(root.childrenAtAwake, 1u);
  }
  EXPECT_NE(ProbeOf(first).target.Get(), ProbeOf(second).target.Get());
}

TEST(ContentLoader, ExtendsOverridesAndAddsWithoutChangingTheBase) {
  Loaded content;
  // Gives Arm a position and a count that derived leaves unmentioned, to show later that they
  // survive the merge.
  content.Add("base", R"({
    "components": { "Probe": { "count": 1, "label": "base", "target": "Arm" } },
    "children": [ { "name": "Arm", "position": [1, 0, 0], "components": { "Probe": { "count": 2 } } } ]
  })");
  // Children are matched by name: Arm exists in base and is changed in place, Leg does not and is
  // added. Fields merge one by one, so Arm ends with count 2 from base and label "arm" from here.
  // Leg's peer can name the inherited Arm.
  content.Add("derived", R"({
    "extends": "base",
    "components": { "Probe": { "count": 5 } },
    "children": [ { "name": "Arm", "components": { "Probe": { "label": "arm" } } },
                  { "name": "Leg", "components": { "Probe": { "peer": "Arm" } } } ]
  })");
  TestWorld world;
  SceneObject& derived = content.Get("derived").Instantiate(world.GetScene());
  EXPECT_EQ(derived.Name(), "derived");  // a template's root is named after it
  EXPECT_EQ(ProbeOf(derived).count, 5);
  EXPECT_EQ(ProbeOf(derived).label, "base");
  SceneObject& arm = Child(derived, "Arm");
  EXPECT_EQ(ProbeOf(arm).count, 2);
  EXPECT_EQ(ProbeOf(arm).label, "arm");
  EXPECT_EQ(arm.GetTransform().LocalPosition(), Vec3(1, 0, 0));
  // The base's own reference follows into the derived copy.
  EXPECT_EQ(ProbeOf(derived).target.Get(), &arm);
  EXPECT_EQ(ProbeOf(Child(derived, "Leg")).peer.Get(), arm.GetComponent<Probe>());

  // Instantiated after derived was built and copied, so anything derived had written into base
  // would be seen here: count 5, a second child Leg, or the label "arm".
  SceneObject& base = content.Get("base").Instantiate(world.GetScene());
  EXPECT_EQ(ProbeOf(base).count, 1);
  EXPECT_EQ(base.GetTransform().ChildCount(), 1u);
  EXPECT_EQ(ProbeOf(Child(base, "Arm")).label, "");
}

TEST(ContentLoader, AChildMayBeACopyOfAnotherTemplate) {
  Loaded content;
  content.Add("limb", R"({
    "components": { "Probe": { "target": "Hand" } }, "children": [ { "name": "Hand" } ]
  })");
  // Left and Right are each a whole limb with its own Hand, renamed and placed by body. A path in
  // body may reach into them, as "Left/Hand" does.
  content.Add("body", R"({
    "components": { "Probe": { "target": "Left/Hand" } },
    "children": [ { "name": "Left", "extends": "limb", "position": [-1, 0, 0] },
                  { "name": "Right", "extends": "limb", "position": [1, 0, 0] } ]
  })");
  TestWorld world;
  SceneObject& body = content.Get("body").Instantiate(world.GetScene());
  SceneObject& left = Child(body, "Left");
  SceneObject& right = Child(body, "Right");
  EXPECT_EQ(ProbeOf(body).target.Get(), &Child(left, "Hand"));
  // Paths written in limb.json start at limb's root, wherever a copy of it sits.
  EXPECT_EQ(ProbeOf(left).target.Get(), &Child(left, "Hand"));
  EXPECT_EQ(ProbeOf(right).target.Get(), &Child(right, "Hand"));
  EXPECT_EQ(right.GetTransform().Position(), Vec3(1, 0, 0));
}

// A copy made under a parent at a world position stands exactly where one made at the
// root, moved there and adopted keeping its world placement stood, and is there before
// its first Awake (what files itself by place on waking is filed once, where it stays).
TEST(ContentLoader, ACopyMadeUnderAParentStandsWhereAnAdoptedOneWould) {
  Loaded content;
  // The uneven scale and the tilted Tip make a wrong order of turning and scaling visible, which a
  // plain piece would hide.
  content.Add("piece", R"({ "rotation": [0, 30, 0], "scale": [2, 1, 1], "components": { "Probe": {} },
    "children": [ { "name": "Tip", "position": [0, 1, 3], "rotation": [10, 0, 0] } ] })");
  const engine::Template& piece = content.Get("piece");
  TestWorld world;
  SceneObject& parent = world.Create("parent");
  // The parent is moved, turned and stretched, so the local placement must undo all three for the
  // piece to stand at the wanted world position.
  parent.GetTransform().SetPosition(Vec3(5, -1, 2));
  parent.GetTransform().SetRotation(engine::Euler(Vec3(0, 90, 0)));
  parent.GetTransform().SetLocalScale(Vec3(1, 2, 1));
  const Vec3 at(3, 4, -7);

  // The older way, in three steps: Awake has already run inside Instantiate, before the piece is
  // moved. The last argument, true, keeps the world placement while the parent changes.
  SceneObject& adopted = piece.Instantiate(world.GetScene());
  adopted.GetTransform().SetPosition(at);
  adopted.GetTransform().SetParent(&parent.GetTransform(), true);
  SceneObject& placed = piece.Instantiate(world.GetScene(), parent.GetTransform(), at);

  EXPECT_EQ(placed.GetTransform().Parent(), &parent.GetTransform());
  // Compared exactly and not within a tolerance, so both ways have to give the very same floats. A
  // change to the arithmetic of just one of them can fail here by a rounding step.
  EXPECT_EQ(placed.GetTransform().LocalPosition(), adopted.GetTransform().LocalPosition());
  EXPECT_EQ(placed.GetTransform().LocalRotation(), adopted.GetTransform().LocalRotation());
  EXPECT_EQ(placed.GetTransform().LocalScale(), adopted.GetTransform().LocalScale());
  EXPECT_EQ(Child(placed, "Tip").GetTransform().Position(), Child(adopted, "Tip").GetTransform().Position());
  // Awake saw the copy whole and in place.
  EXPECT_EQ(ProbeOf(placed).childrenAtAwake, 1u);
  EXPECT_EQ(ProbeOf(placed).positionAtAwake, placed.GetTransform().Position());
  // Shows the difference in timing: the adopted piece woke at the template's own position, the
  // origin, and was moved to (3, 4, -7) only afterwards.
  EXPECT_NE(ProbeOf(adopted).positionAtAwake, adopted.GetTransform().Position());
}

TEST(ContentLoader, TheSceneBuildsAllItsRootsBeforeAnyAwake) {
  Loaded content;
  // The two roots refer to each other, so neither order of building them one by one would do. In a
  // scene file a path begins with the name of a root.
  content.library.AddSceneFile("t/scene.json", R"({ "objects": [
    { "name": "First", "components": { "Probe": { "peer": "Second" } } },
    { "name": "Second", "components": { "Probe": { "target": "First" } } }
  ] })");
  // Build is called directly because Get looks up a template by name, while the scene is fetched
  // through SceneTemplate.
  ASSERT_TRUE(content.library.Build()) << content.Problems();
  TestWorld world;
  std::vector<SceneObject*> roots = content.library.SceneTemplate()->InstantiateAll(world.GetScene());
  ASSERT_EQ(roots.size(), 2u);
  // First wakes with its peer set although Second comes later in the file.
  EXPECT_TRUE(ProbeOf(*roots[0]).peerSetAtAwake);
  EXPECT_EQ(ProbeOf(*roots[1]).target.Get(), roots[0]);
}

TEST(ContentLoader, ProblemsNameTheObjectPathBelowTheRoot) {
  Loaded content;
  // Hand holds four mistakes, among them the deliberately misspelt key positon, to show that one
  // Build collects them all instead of stopping at the first.
  content.Add("deep", R"({
    "children": [ { "name": "Arm", "children": [ { "name": "Hand", "positon": [0, 0, 0],
      "components": { "Probe": { "count": 1.5, "target": "Nowhere", "spawn": 3 } } } ] } ]
  })");
  EXPECT_FALSE(content.library.Build());
  // The whole text is compared, so order counts too: target is reported after spawn although the
  // file writes it first.
  EXPECT_EQ(content.Problems(),
            "t/deep.json: Arm/Hand: positon: unknown key (an object has name, extends, position, rotation, scale, "
            "active, components, children)\n"
            "t/deep.json: Arm/Hand: Probe.count: expected an integer\n"
            "t/deep.json: Arm/Hand: Probe.spawn: expected a template name or null\n"
            "t/deep.json: Arm/Hand: Probe.target: no object at 'Nowhere'\n");
}

}  // namespace
