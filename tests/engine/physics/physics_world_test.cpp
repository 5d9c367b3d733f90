/*
 * Runs a PhysicsWorld through a TestWorld's steps and checks rays, contacts, sleep, body kinds,
 * triggers, layers and teardown. The fixture ties both worlds to one engine; tests place boxes,
 * give some of them bodies, step, and then read transforms, ray hits or the contacts a recorder
 * collected. A box without a body is static. Some checks follow a change with no step between, so
 * such a change must show at once and not only after the next step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using engine::BoxCollider;
using engine::Collision;
using engine::PhysicsLayer;
using engine::Ray;
using engine::RaycastHit;
using engine::RigidBody;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vec3;

// Remembers every contact its object is told about.
class ContactRecorder final : public engine::Behaviour {
 public:
  void OnCollisionEnter(const Collision& collision) override {
    // The name is kept as text because the other object may be deleted before the test reads the
    // log.
    others.push_back(collision.other ? collision.other->Name() : "<gone>");
    points.push_back(collision.point);
    normals.push_back(collision.normal);
  }
  // The three lists grow together, so one index describes one contact.
  std::vector<std::string> others;
  std::vector<Vec3> points;
  std::vector<Vec3> normals;
};

class PhysicsWorldTest : public ::testing::Test {
 protected:
  // Declared before the physics world, which is built from this world's engine. Members are
  // destroyed in reverse order, so the physics world goes first, while the engine still exists.
  testing_support::TestWorld world;
  engine::PhysicsWorld physics{world.GetEngine()};

  // The position is the box's centre: a box of the default size at height 0 has its top at 0.5.
  SceneObject& Box(const std::string& name, Vec3 position, Vec3 size = Vec3(1.0f)) {
    SceneObject& object = world.Create(name);
    object.GetTransform().SetPosition(position);
    object.AddComponent<BoxCollider>().SetSize(size);
    return object;
  }
  // Turns an object that already has its collider into a simulated one; the collider moves from
  // the static set to the new body.
  RigidBody& Dynamic(SceneObject& object, float mass = 1.0f) {
    RigidBody& body = object.AddComponent<RigidBody>();
    body.SetMass(mass);
    return body;
  }
  bool Down(Vec3 from, RaycastHit& hit) { return physics.Raycast(Ray{from, Vec3(0, -1, 0)}, hit); }
};

TEST_F(PhysicsWorldTest, RayHitsTheNearFaceOfABoxAndMissesEmptySky) {
  Box("crate", Vec3(0, 0, 10), Vec3(2.0f));
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, hit));
  EXPECT_EQ(hit.GetTransform(), &world.Find("crate")->GetTransform());
  // A box of size 2 centred at 10 has its near face at 9, and that face looks back along the ray.
  EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 9.0f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

  EXPECT_FALSE(physics.Raycast(Ray{Vec3(0), Vec3(0, 1, 0)}, hit));
  // The hit still held the crate from the first ray, so a miss has to clear it.
  EXPECT_EQ(hit.GetTransform(), nullptr);
}

TEST_F(PhysicsWorldTest, RayHasNoDistanceLimit) {
  Box("far", Vec3(0, 0, 50000), Vec3(10.0f));
  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, hit));
  // The near face is at 50000 - 5. Floats of this size lie about 0.004 apart, hence the wider
  // tolerance.
  EXPECT_NEAR(hit.distance, 49995.0f, 0.05f);
}

TEST_F(PhysicsWorldTest, RaySkipsIgnoreRaycastLayerDisabledAndInactiveColliders) {
  SceneObject& ignored = Box("ignored", Vec3(0, 0, 2));
  // Three boxes stand between the ray's start and the wall, each left out for a different reason.
  ignored.GetComponent<BoxCollider>()->SetLayer(PhysicsLayer::kIgnoreRaycast);
  SceneObject& disabled = Box("disabled", Vec3(0, 0, 4));
  disabled.GetComponent<BoxCollider>()->SetEnabled(false);
  Box("inactive", Vec3(0, 0, 6)).SetActive(false);
  Box("wall", Vec3(0, 0, 8));

  RaycastHit hit;
  ASSERT_TRUE(physics.Raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, hit));
  EXPECT_EQ(hit.collider->Object().Name(), "wall");
  // Asked for explicitly, the ignore-raycast layer is hit.
  ASSERT_TRUE(physics.Raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, hit, PhysicsLayer::kAllLayers));
  EXPECT_EQ(hit.collider->Object().Name(), "ignored");

  // An object destroyed mid-frame is out of the world at once, before it is deleted.
  world.GetScene().Destroy(*world.Find("wall"));
  // With the wall gone the ignored box is still in the ray's path, but a ray without a layer mask
  // passes it.
  EXPECT_FALSE(physics.Raycast(Ray{Vec3(0), Vec3(0, 0, 1)}, hit));
  world.Step();
  EXPECT_EQ(physics.StaticCount(), 1) << "only the ignore-raycast box is left in the world";
}

TEST_F(PhysicsWorldTest, StaticColliderMovedByCodeIsHitWhereItIsNow) {
  SceneObject& crate = Box("crate", Vec3(0));  // collider built at the origin
  crate.GetTransform().SetPosition(Vec3(5, 0, 0));
  RaycastHit hit;
  // The place where the collider was built must be empty, with no step run since the move.
  EXPECT_FALSE(Down(Vec3(0, 10, 0), hit));
  ASSERT_TRUE(Down(Vec3(5, 10, 0), hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);

  // A scaled parent scales the collider.
  SceneObject& parent = world.Create("parent");
  parent.GetTransform().SetLocalScale(Vec3(4.0f));
  // Parenting keeps the world placement here, so under a scale of 4 the crate gets a local x of
  // 1.25 and a local scale of 0.25.
  crate.GetTransform().SetParent(&parent.GetTransform());
  ASSERT_TRUE(Down(Vec3(5, 10, 0), hit));
  EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
  parent.GetTransform().SetLocalScale(Vec3(8.0f));  // the crate's world size doubles
  // The parent's 8 times the local 1.25 puts the crate at x = 10, and 8 times 0.25 makes it 2
  // high, with its top at 1.
  ASSERT_TRUE(Down(Vec3(10, 10, 0), hit));
  EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, DynamicBoxFallsOntoStaticBoxReportsOnceAndSleeps) {
  SceneObject& ground = Box("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
  auto& groundLog = ground.AddComponent<ContactRecorder>();
  SceneObject& crate = Box("crate", Vec3(0, 3, 0));
  auto& crateLog = crate.AddComponent<ContactRecorder>();
  RigidBody& body = Dynamic(crate);

  world.StepSeconds(0.3);
  // Free fall over 0.3 s is about 0.44, so the bound of 0.3 leaves room for the substeps.
  EXPECT_LT(crate.GetTransform().Position().y, 3.0f - 0.3f) << "falls under gravity";
  world.StepSeconds(4.0);
  // The ground's top is at 0, so a resting crate of size 1 has its centre at 0.5.
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f);
  EXPECT_NEAR(crate.GetTransform().Position().x, 0.0f, 0.02f);
  EXPECT_TRUE(body.IsSleeping());
  EXPECT_EQ(physics.AwakeBodyCount(), 0);

  // Hundreds of substeps touch the ground, yet each side hears of the contact once.
  ASSERT_EQ(crateLog.others, std::vector<std::string>{"ground"});
  ASSERT_EQ(groundLog.others, std::vector<std::string>{"crate"});
  EXPECT_NEAR(crateLog.points[0].y, 0.0f, 0.1f);
  EXPECT_NEAR(crateLog.normals[0].y, 1.0f, 1e-3f) << "points away from the ground";
  // Each side gets the normal that points towards itself, so the two are opposite.
  EXPECT_NEAR(groundLog.normals[0].y, -1.0f, 1e-3f);

  // A push wakes it; it slides, settles and stays one contact.
  body.AddImpulse(Vec3(2, 0, 0));
  EXPECT_FALSE(body.IsSleeping());
  // The impulse shows in the velocity before any step: 2 divided by a mass of 1.
  EXPECT_NEAR(body.Velocity().x, 2.0f, 1e-4f);
  world.StepSeconds(4.0);
  EXPECT_GT(crate.GetTransform().Position().x, 0.1f);
  EXPECT_TRUE(body.IsSleeping());
  EXPECT_EQ(crateLog.others.size(), 1u);
}

TEST_F(PhysicsWorldTest, SubstepsAreFixedWhateverTheFrameTime) {
  SceneObject& crate = Box("crate", Vec3(0, 100, 0));
  RigidBody& body = Dynamic(crate);
  // 0.1 s in uneven frames is six 1/60 s substeps.
  world.StepEach({1.0 / 30, 1.0 / 120, 1.0 / 120, 1.0 / 60, 1.0 / 30});
  // The expected fall is summed substep by substep: 9.81 / 3600 * (1 + 2 + ... + 6), about 0.0572.
  // The textbook half g t squared gives 0.049 and would miss the tolerance.
  float v = 0.0f, y = 0.0f;
  for (int i = 0; i < 6; ++i) {  // Bullet's integrator: velocity first, then position
    v += 9.81f / 60.0f;
    y += v / 60.0f;
  }
  EXPECT_NEAR(100.0f - crate.GetTransform().Position().y, y, 1e-4f);
  // A stall is cut at eight substeps rather than caught up.
  world.StepEach({1.0});
  // Six substeps from before and eight from the stall make 14; catching up the whole second would
  // have made 66.
  EXPECT_NEAR(body.Velocity().y, -9.81f * 14.0f / 60.0f, 1e-3f);
}

TEST_F(PhysicsWorldTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes) {
  SceneObject& ground = Box("ground", Vec3(0, -0.5f, 0), Vec3(40, 1, 40));
  (void)ground;
  SceneObject& pusher = Box("pusher", Vec3(-3, 0.5f, 0));
  RigidBody& kinematic = pusher.AddComponent<RigidBody>();
  kinematic.SetKinematic(true);
  SceneObject& crate = Box("crate", Vec3(0, 0.5f, 0));
  Dynamic(crate);
  world.StepSeconds(0.5);
  EXPECT_NEAR(pusher.GetTransform().Position().y, 0.5f, 1e-6f) << "no gravity for kinematic bodies";

  // Sixty moves of 5/60 carry the pusher from -3 to 2. Each is followed by a step, so the world
  // sees steady motion and not one jump through the crate.
  for (int i = 0; i < 60; ++i) {  // 5 units a second, along +x
    pusher.GetTransform().SetPosition(pusher.GetTransform().Position() + Vec3(5.0f / 60.0f, 0, 0));
    world.Step();
  }
  EXPECT_NEAR(pusher.GetTransform().Position().x, 2.0f, 1e-4f) << "physics never moves it";
  // The pusher's front face ends at 2.5, so a crate touching it has its centre at 3; 2.9 allows a
  // little overlap.
  EXPECT_GT(crate.GetTransform().Position().x, 2.9f) << "pushed ahead of the pusher";
  RaycastHit hit;
  // The ray shows that the collider went along with the transform.
  ASSERT_TRUE(Down(Vec3(2, 5, 0), hit));
  EXPECT_EQ(hit.collider->Object().Name(), "pusher");
}

TEST_F(PhysicsWorldTest, ObjectTouchingTwoCollidersAtOnceHearsTwoContacts) {
  // The boxes end at -0.1 and 0.1, a gap of 0.2, so a sphere of radius 0.5 in the middle reaches
  // into both.
  Box("left", Vec3(-0.6f, 0, 5));
  Box("right", Vec3(0.6f, 0, 5));
  SceneObject& food = world.Create("food");
  food.AddComponent<SphereCollider>().SetRadius(0.5f);
  food.AddComponent<RigidBody>().SetKinematic(true);
  auto& log = food.AddComponent<ContactRecorder>();
  world.Step(3);
  EXPECT_TRUE(log.others.empty());

  food.GetTransform().SetPosition(Vec3(0, 0, 5));  // overlaps both boxes
  world.Step();
  std::vector<std::string> others = log.others;
  // The order of contacts found in one step is left open, so the names are sorted before
  // comparing.
  std::sort(others.begin(), others.end());
  EXPECT_EQ(others, (std::vector<std::string>{"left", "right"}));
  world.Step(30);
  EXPECT_EQ(log.others.size(), 2u) << "staying inside is no new contact";

  // Leaving and coming back is a new contact.
  food.GetTransform().SetPosition(Vec3(0, 5, 5));
  // This step lets the world see them apart; without it the sphere would seem never to have left.
  world.Step();
  food.GetTransform().SetPosition(Vec3(0, 0, 5));
  world.Step();
  EXPECT_EQ(log.others.size(), 4u);
}

// Objects of several colliders (a box and a sphere each) meet shape by shape, but the
// pair of objects is one contact: food of two shapes touching an eater of two is eaten
// once.
TEST_F(PhysicsWorldTest, TwoObjectsOfSeveralCollidersEachMeetAsOneContact) {
  SceneObject& eater = Box("eater", Vec3(0, 0, 5), Vec3(1.0f, 2.0f, 1.0f));
  eater.AddComponent<SphereCollider>().SetRadius(0.6f);
  eater.AddComponent<RigidBody>().SetKinematic(true);  // one object (static colliders are one each)
  SceneObject& food = world.Create("food");
  food.AddComponent<BoxCollider>().SetSize(Vec3(1.2f, 0.4f, 1.2f));
  food.AddComponent<SphereCollider>().SetRadius(0.6f);
  food.AddComponent<RigidBody>().SetKinematic(true);
  auto& log = food.AddComponent<ContactRecorder>();
  auto& heard = eater.AddComponent<ContactRecorder>();
  world.Step(3);
  EXPECT_TRUE(log.others.empty());

  food.GetTransform().SetPosition(Vec3(0, 0, 5));  // every shape of it in every shape of the eater
  // The two shapes on each side make four overlapping pairs, which have to be merged into one
  // report for each object.
  world.Step();
  EXPECT_EQ(log.others, (std::vector<std::string>{"eater"}));
  EXPECT_EQ(heard.others, (std::vector<std::string>{"food"}));
  world.Step(10);
  EXPECT_EQ(log.others.size(), 1u);
}

// Destroying an object in its contact handler: the other contacts found in the same
// step still reach it (the object is whole until the frame ends), then it leaves the world.
TEST_F(PhysicsWorldTest, DestroyingDuringDeliveryKeepsTheStepsOtherContacts) {
  struct DestroyOnContact final : engine::Behaviour {
    // The counter belongs to the test, because this component is deleted along with its object.
    int* heard = nullptr;
    void OnCollisionEnter(const Collision&) override {
      ++*heard;
      // The second contact asks again for an object already marked for destruction, so a repeated
      // request has to be harmless.
      Object().GetScene().Destroy(Object());
    }
  };
  Box("left", Vec3(-0.6f, 0, 5));
  Box("right", Vec3(0.6f, 0, 5));
  SceneObject& food = world.Create("food");
  food.AddComponent<SphereCollider>();
  food.AddComponent<RigidBody>().SetKinematic(true);
  int heard = 0;
  food.AddComponent<DestroyOnContact>().heard = &heard;
  world.Step();
  food.GetTransform().SetPosition(Vec3(0, 0, 5));
  // The plain reference dangles once the step has deleted the object; the handle can still be
  // asked.
  engine::Ref<SceneObject> handle(&food);
  world.Step();
  EXPECT_EQ(heard, 2);
  EXPECT_FALSE(handle);
  EXPECT_EQ(physics.BodyCount(), 0);
  EXPECT_EQ(physics.StaticCount(), 2);
  // Further steps run over any contact records left behind by the deleted object.
  world.Step(5);
  RaycastHit hit;
  EXPECT_TRUE(Down(Vec3(0.6f, 5, 5), hit));
}

TEST_F(PhysicsWorldTest, DisabledColliderNeitherTouchesNorStopsAnything) {
  Box("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
  SceneObject& trap = Box("trap", Vec3(0, 1, 0), Vec3(4, 0.2f, 4));
  auto& trapLog = trap.AddComponent<ContactRecorder>();
  // Disabled before the crate exists, so the two never meet while it falls.
  trap.GetComponent<BoxCollider>()->SetEnabled(false);
  SceneObject& crate = Box("crate", Vec3(0, 3, 0));
  Dynamic(crate);
  world.StepSeconds(3.0);
  // Resting on the trap, whose top is at 1.1, the crate would have stopped at 1.6.
  EXPECT_NEAR(crate.GetTransform().Position().y, 0.5f, 0.02f) << "fell through the disabled trap";
  EXPECT_TRUE(trapLog.others.empty());

  // Switched on around the resting crate: one new contact.
  trap.GetTransform().SetPosition(Vec3(0, 0.5f, 0));
  trap.GetComponent<BoxCollider>()->SetEnabled(true);
  world.Step();
  EXPECT_EQ(trapLog.others, std::vector<std::string>{"crate"});
}

TEST_F(PhysicsWorldTest, RemovingTheGroundWakesWhatRestsOnIt) {
  SceneObject& ground = Box("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
  SceneObject& crate = Box("crate", Vec3(0, 0.5f, 0));
  RigidBody& body = Dynamic(crate);
  world.StepSeconds(3.0);
  ASSERT_TRUE(body.IsSleeping());
  // A sleeping body is not simulated, so unless the loss of its support wakes it, the crate would
  // hang in the air.
  ground.SetActive(false);
  world.StepSeconds(0.5);
  // Half a second of fall is about 1.2, which takes the crate from 0.5 to about -0.7.
  EXPECT_LT(crate.GetTransform().Position().y, -0.5f);
}

TEST_F(PhysicsWorldTest, TriggerReportsButDoesNotStopAFallingBox) {
  SceneObject& zone = Box("zone", Vec3(0, 0, 0), Vec3(4, 1, 4));
  zone.GetComponent<BoxCollider>()->SetTrigger(true);
  auto& zoneLog = zone.AddComponent<ContactRecorder>();
  SceneObject& crate = Box("crate", Vec3(0, 3, 0));
  Dynamic(crate);
  world.StepSeconds(1.5);
  // A solid zone, with its top at 0.5, would have held the crate at 1.
  EXPECT_LT(crate.GetTransform().Position().y, -2.0f);
  EXPECT_EQ(zoneLog.others, std::vector<std::string>{"crate"});
}

TEST_F(PhysicsWorldTest, IgnoredLayerPairsPassThroughEachOther) {
  Box("ground", Vec3(0, -0.5f, 0), Vec3(10, 1, 10)).GetComponent<BoxCollider>()->SetLayer(8);
  SceneObject& crate = Box("crate", Vec3(0, 1, 0));
  crate.GetComponent<BoxCollider>()->SetLayer(9);
  auto& log = crate.AddComponent<ContactRecorder>();
  Dynamic(crate);
  // Set after both colliders have joined the world, so the rule has to hold for colliders already
  // there.
  physics.IgnoreLayerCollision(8, 9);
  // Asked in the other order, since a layer pair has no direction.
  EXPECT_FALSE(physics.LayersCollide(9, 8));
  world.StepSeconds(1.0);
  EXPECT_LT(crate.GetTransform().Position().y, -1.0f);
  EXPECT_TRUE(log.others.empty());
}

TEST_F(PhysicsWorldTest, SwitchingToDynamicThenImpulseIsAChangeOfMomentum) {
  SceneObject& part = world.Create("part");
  part.AddComponent<engine::CapsuleCollider>();
  RigidBody& body = part.AddComponent<RigidBody>();
  body.SetKinematic(true);
  body.SetMass(2.0f);
  // Without gravity the only velocity is what the impulses give.
  body.SetUseGravity(false);
  world.Step();
  body.AddImpulse(Vec3(0, 0, 3));  // ignored while kinematic
  EXPECT_EQ(body.Velocity(), Vec3(0.0f));

  body.SetKinematic(false);
  // No step runs after the switch, so the new mass and mode must count at once.
  body.AddImpulse(Vec3(0, 0, 3));
  body.AddImpulse(Vec3(0, 1, 0));
  // Impulses add up and are divided by the mass of 2: 3 / 2 = 1.5 along z and 1 / 2 = 0.5 along y.
  EXPECT_NEAR(body.Velocity().z, 1.5f, 1e-5f);
  EXPECT_NEAR(body.Velocity().y, 0.5f, 1e-5f);
  world.StepSeconds(1.0);
  EXPECT_NEAR(part.GetTransform().Position().z, 1.5f, 1e-3f);
}

TEST_F(PhysicsWorldTest, CollidersJoinABodyAddedLater) {
  SceneObject& crate = Box("crate", Vec3(0, 5, 0));
  EXPECT_EQ(physics.StaticCount(), 1);
  Dynamic(crate);
  // The collider moves over without a step. Were the static one left behind, the crate would be
  // caught on its own copy.
  EXPECT_EQ(physics.StaticCount(), 0);
  EXPECT_EQ(physics.BodyCount(), 1);
  world.Step(10);
  EXPECT_LT(crate.GetTransform().Position().y, 5.0f);
}

TEST(PhysicsWorldLifetime, WorldDestroyedBeforeItsColliders) {
  testing_support::TestWorld world;
  {
    // The inner block ends the physics world while the crate and its collider live on, the reverse
    // of the fixture's order.
    engine::PhysicsWorld physics(world.GetEngine());
    world.Create("crate").AddComponent<BoxCollider>();
    world.Step();
  }
  // The engine must drop its pointer, or the next step would reach into a destroyed world.
  EXPECT_EQ(world.GetEngine().Physics(), nullptr);
  world.Step();  // the crate lives on without a world; tearing it down must be safe
}

}  // namespace
