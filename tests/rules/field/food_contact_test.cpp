// Food is eaten on visible contact (whatever it touches eats it): burgers are
// flown down the road through the character while the machine leans, at 60 and at 10
// frames a second, and each is counted exactly when its drawn mesh meets his drawn
// figure on the way (his body, head and hat as they are drawn), and flies on when it
// passes clear of him.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "RunFixture.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "rules/field/Burger.h"
#include "rules/field/SpawnTemplates.h"
#include "rules/machine/Hero.h"
#include "rules/machine/Machine.h"

namespace {

using engine::Vec3;
using run_fixture::RunFixture;

// A road without holes: the dropper stays where it is held and drops nothing.
constexpr const char* kPlainRoad = R"({ "Length": 200, "_values": [0], "SkipRows": 4 })";
// The burger as drawn (burger.json), about its centre and in its own turning frame:
// the bottom bun, cheese and patty core a disc, the patty a slab with rounded corners
// that reach further as it turns, the lettuce a wider thin disc, the top bun a dome.
float BurgerDistance(Vec3 p) {
  auto disc = [&](float radius, float bottom, float top) {
    const float out = std::sqrt(p.x * p.x + p.z * p.z) - radius;
    const float above = std::max(bottom - p.y, p.y - top);
    return out <= 0 && above <= 0 ? std::max(out, above) : std::hypot(std::max(out, 0.0f), std::max(above, 0.0f));
  };
  auto slab = [&](Vec3 half, float y, float round) {
    const Vec3 q = glm::abs(p - Vec3(0, y, 0)) - (half - Vec3(round));
    return glm::length(glm::max(q, Vec3(0.0f))) + std::min(std::max({q.x, q.y, q.z}), 0.0f) - round;
  };
  const float dome = p.y >= 0.01f ? glm::length(p - Vec3(0, 0.01f, 0)) - 0.64f : disc(0.64f, -0.41f, 0.01f);
  return std::min(
      {disc(0.62f, -0.41f, -0.19f), slab({0.65f, 0.11f, 0.65f}, -0.1f, 0.1f), disc(0.7f, 0.05f, 0.11f), dome});
}

// What the drawing can tell: a burger that sinks this far into what it meets touched
// it; one that passes this far clear (a frame's flight at 60 frames a second, 8 pixels
// on the phone's screen) did not. The eaters' boxes and spheres wrap the drawn shapes,
// rather wider than narrower, so the passes in between may go either way.
constexpr float kMeets = -0.02f, kClear = 0.2f;

// Every drawn vertex of what eats (the character: his skinned body and the rig's
// meshes, head, face, hands, feet and hat; and the dropper with its mast and hopper) in
// the character's own frame.
std::vector<Vec3> DrawnEaters(Machine& machine) {
  Hero& hero = *machine._hero.Get();
  std::vector<Vec3> points;
  const engine::Mat4 toHero = glm::inverse(hero.GetTransform().LocalToWorld());
  std::vector<engine::MeshRenderer*> parts, dropper;
  hero.Object().GetComponentsInChildren(parts);
  machine.GetTransform().Find("Arm")->Find("Dropper")->Object().GetComponentsInChildren(dropper);
  parts.insert(parts.end(), dropper.begin(), dropper.end());
  for (const engine::MeshRenderer* part : parts) {
    if (!part->GetMesh() || !part->Object().ActiveInHierarchy()) continue;
    const engine::Mat4 m = toHero * part->GetTransform().LocalToWorld();
    for (const Vec3& v : part->GetMesh()->Vertices()) points.emplace_back(m * engine::Vec4(v, 1.0f));
  }
  const engine::SkinnedMeshRenderer* body = hero._renderer.Get();
  if (const engine::Mesh* mesh = body != nullptr ? body->CurrentMesh() : nullptr) {
    const engine::Mat4 m = toHero * body->GetTransform().LocalToWorld();
    for (const Vec3& v : mesh->Vertices()) points.emplace_back(m * engine::Vec4(v, 1.0f));
  }
  return points;
}

// How far the nearest drawn point of the eaters lies outside the drawn burger (negative:
// inside it), for the burger's centre at `centre` in his frame; toBurger turns his
// frame's directions into the burger's own (it neither leans with him nor stands still).
float Clearance(const std::vector<Vec3>& figure, Vec3 centre, const engine::Quat& toBurger) {
  float least = 1e9f;
  for (const Vec3& v : figure) least = std::min(least, BurgerDistance(toBurger * (v - centre)));
  return least;
}

struct Flight {
  float clearance = 1e9f;  // the least over the flight, along its whole path
  bool eaten = false;
};

// One burger flown at the character down `x` (world), the finger held at `lean`.
void Fly(float lean, float x, double dt, Flight& out) {
  RunFixture run(kPlainRoad);
  Field& field = run.WaitForField();
  field.Play();
  run.Hold({lean, 0.0f});
  for (double t = 0; t < 0.6; t += dt) run.Session().Step(dt);
  Machine& machine = run.TheMachine();
  Hero& hero = *machine._hero.Get();

  Burger* burger = field.Spawns().Burger.Instantiate();
  burger->SetWorksite(field);
  burger->GetTransform().SetParent(&field.GetTransform(), true);
  burger->Init({x, 6.0f, hero.GetTransform().Position().z + 12.0f});
  const engine::Ref<Burger> alive(burger);
  const float spinRate = burger->_rspeed;
  const float weight = field.ExtraWeight();

  // Its way as he sees it: a straight line (his pose holds still, both speeds are
  // steady), taken from its first frame of flight.
  auto inHisFrame = [&] {
    return Vec3(glm::inverse(hero.GetTransform().LocalToWorld()) * engine::Vec4(alive->GetTransform().Position(), 1));
  };
  const Vec3 start = inHisFrame();
  run.Session().Step(dt);
  ASSERT_TRUE(alive);
  const Vec3 perFrame = inHisFrame() - start;
  const std::vector<Vec3> figure = DrawnEaters(machine);
  const engine::Quat heroToWorld = hero.GetTransform().Rotation();
  const double flown = engine::Time::Now();
  for (double t = 0; t < 2.0 && alive && inHisFrame().z > -4.0f; t += dt) run.Session().Step(dt);

  // The drawn burger along the whole of that line, every few hundredths of a unit,
  // eaten or not: whether the drawing shows it meeting him. Points more than a unit and
  // a half off the line cannot meet it.
  std::vector<Vec3> near;
  const Vec3 way = glm::normalize(perFrame);
  for (const Vec3& v : figure)
    if (glm::length(glm::cross(v - start, way)) < 1.5f) near.push_back(v);
  Flight flight;
  const float along = glm::length(perFrame);
  for (float s = 0; s * along < 30.0f; s += 0.04f / along) {
    const Vec3 centre = start + perFrame * s;
    if (std::abs(centre.z) > 2.5f) continue;
    // It turns by the clock, about the world's up.
    const auto spin = static_cast<float>((flown + (s - 1.0f) * dt) * spinRate);
    const engine::Quat toBurger = glm::inverse(engine::AngleAxis(spin, {0, 1, 0})) * heroToWorld;
    flight.clearance = std::min(flight.clearance, Clearance(near, centre, toBurger));
  }
  flight.eaten = field.ExtraWeight() > weight;
  out = flight;
}

TEST(FoodContact, ABurgerIsEatenExactlyWhenItsDrawnMeshMeetsTheCharacter) {
  struct Case {
    float lean;  // the finger's sideways deflection (the machine leans 15 degrees a unit)
    float x;     // the burger's line down the road
  };
  // Down the centre column with the machine leaning either way (the dropper is then in
  // another column), and down the next column while he leans towards it.
  const Case cases[] = {
      // Down the centre column, the machine leaning either way (the dropper elsewhere):
      // through his hat and head.
      {0.3f, 0.0f},
      {0.5f, 0.0f},
      {0.7f, 0.0f},
      {-0.5f, 0.0f},
      {-0.7f, 0.0f},
      // Off his line, and down the next column while he leans hard towards it.
      {0.5f, 1.0f},
      {-0.3f, -1.5f},
      {0.3f, -0.8f},
      {0.7f, 2.0f},
      {-0.7f, -2.0f},
      // Past him: just clear, clear, and far.
      {0.5f, 2.2f},
      {0.0f, 1.6f},
      {0.6f, -0.75f},
      {0.0f, 2.0f},
      {0.6f, -1.2f},
      {-0.5f, 2.0f},
      // Into the dropper's hopper, held in the next column.
      {0.3f, 2.0f},
  };

  int judged = 0, eaten = 0;
  for (const double dt : {1.0 / 60.0, 0.1}) {
    for (const Case& c : cases) {
      Flight flight;
      Fly(c.lean, c.x, dt, flight);
      SCOPED_TRACE(testing::Message() << "lean " << c.lean << ", burger down x = " << c.x << ", " << 1.0 / dt
                                      << " frames a second: drawn clearance " << flight.clearance);
      if (flight.clearance > kMeets && flight.clearance < kClear) continue;
      ++judged;
      eaten += flight.eaten ? 1 : 0;
      EXPECT_EQ(flight.eaten, flight.clearance <= kMeets)
          << (flight.eaten ? "eaten without touching" : "went through uneaten");
    }
  }
  EXPECT_GE(judged, 28) << "most passes are clear one way or the other";
  EXPECT_GE(eaten, 20);
}

}  // namespace
