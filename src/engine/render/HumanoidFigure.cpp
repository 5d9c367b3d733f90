/*
 * Builds a skinned body mesh around a rig's bones and reads its proportions from JSON. Build finds
 * the bones, then lays out five tubes of stations (torso, arms, legs) three times: slim, fat and
 * chunky. Positions turns stations into vertices, Triangles joins them, and the two fuller bodies
 * are stored as differences from the slim one. This works because a tube's station count never
 * depends on its sizes, so vertex i is the same spot of the body in all three. The last mesh is
 * kept in static storage under a mutex and shared between copies.
 */
#include "engine/render/HumanoidFigure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <numbers>
#include <string>

#include "engine/animation/HumanBones.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
using B = HumanBodyBones;

// One ring of a tube: its centre and axis, its half-widths across (side) and along
// the front, how far it is pushed forward, and the two bones it follows.
struct Station {
  Vec3 center{0.0f};
  Vec3 dir{0, 1, 0};
  float across = 0.0f;
  float depth = 0.0f;
  float forward = 0.0f;
  B boneA = B::Hips;
  B boneB = B::Hips;
  float blend = 0.0f;  // the weight of boneB
};
using Tube = std::vector<Station>;

// The bone origins are indexed by the value of HumanBodyBones, the same index that the mesh's bone
// names, bind poses and influences use.
struct Rig {
  std::array<Vec3, kHumanBoneCount> at{};  // bone origins in the figure's space
  Vec3 front{0, 0, 1};
  Vec3 P(B bone) const { return at[static_cast<int>(bone)]; }
};

// Eases from 0 to 1 with no slope at either end, so blends start and stop without a crease. Input
// outside 0..1 is clamped; 0.25 gives 0.156 and 0.5 gives 0.5.
float Smooth(float x) {
  const float t = std::clamp(x, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// A bell curve: 1 at the centre, about 0.37 one width away and 0.02 at two widths. It never quite
// reaches zero, so each swelling fades into its neighbours.
float Bump(float u, float centre, float width) {
  const float d = (u - centre) / width;
  return std::exp(-d * d);
}

// A limb from start through a joint to its end, with round caps: the upper bone up to
// the joint, the lower one after it, blended across the joint.
Tube Limb(Vec3 start, Vec3 joint, Vec3 end, std::array<float, 3> radius, B upper, B lower) {
  Tube tube;
  // The floor keeps the divisions below finite when two bones share one origin.
  const float l0 = std::max(glm::length(joint - start), 1e-3f);
  const float l1 = std::max(glm::length(end - joint), 1e-3f);
  const Vec3 d0 = (joint - start) / l0;
  const Vec3 d1 = (end - joint) / l1;
  const float total = l0 + l1;
  const float blendHalf = std::min(l0, l1) * 0.22f;
  // Makes the station at distance s along the limb; s below 0 or past total lies in a cap,
  // straight on from the end. The weight moves to the lower bone around the joint: with lengths
  // 0.5 and 0.4, blendHalf is 0.088, so it is 0 up to s = 0.412, one half at the joint and 1 from
  // 0.588.
  auto at = [&](float s) {
    Station st;
    st.boneA = upper;
    st.boneB = lower;
    st.blend = Smooth((s - (l0 - blendHalf)) / (2.0f * blendHalf));
    if (s <= 0.0f) {
      st.center = start + d0 * s;
      st.dir = d0;
    } else if (s < l0) {
      st.center = start + d0 * s;
      // The axis starts turning towards the lower bone before the joint and finishes after it, so
      // the rings fan around the bend instead of cutting through each other at one sharp corner.
      st.dir = glm::normalize(glm::mix(d0, d0 + d1, Smooth((s - (l0 - blendHalf)) / blendHalf) * 0.5f));
    } else if (s <= total) {
      st.center = joint + d1 * (s - l0);
      st.dir = glm::normalize(glm::mix(d0 + d1, d1, Smooth((s - l0) / blendHalf)));
    } else {
      st.center = end + d1 * (s - total);
      st.dir = d1;
    }
    const float r = s < l0 ? glm::mix(radius[0], radius[1], std::clamp(s / l0, 0.0f, 1.0f))
                           : glm::mix(radius[1], radius[2], std::clamp((s - l0) / l1, 0.0f, 1.0f));
    st.across = st.depth = r;
    return st;
  };
  constexpr int kCap = 4;
  constexpr int kBody = 14;
  for (int j = 0; j <= kCap; ++j) {  // j = 0 is the pole
    const float phi = 0.5f * kPi * static_cast<float>(j) / kCap;
    // A quarter circle: j = 0 lies a full radius before the start with no width, and j = kCap lies
    // at the start with the full radius. The cap's own radius replaces the one that at() worked
    // out.
    Station st = at(-radius[0] * std::cos(phi));
    st.across = st.depth = radius[0] * std::sin(phi);
    tube.push_back(st);
  }
  // Both ends are left out because the caps already have a ring there. A limb thus has 5 + 13 + 5
  // = 23 stations.
  for (int j = 1; j < kBody; ++j) tube.push_back(at(total * static_cast<float>(j) / kBody));
  for (int j = kCap; j >= 0; --j) {
    const float phi = 0.5f * kPi * static_cast<float>(j) / kCap;
    Station st = at(total + radius[2] * std::cos(phi));
    st.across = st.depth = radius[2] * std::sin(phi);
    tube.push_back(st);
  }
  return tube;
}

// The torso: a rounded barrel from under the hips to above the neck (the head hides
// its top), skinned by height to hips, spine, chest and neck.
Tube Torso(const Rig& rig, const HumanoidFigure::Proportions& p, float fat, float chunky) {
  const Vec3 hips = rig.P(B::Hips);
  const float bottom = hips.y - 0.3f;
  const float top = rig.P(B::Neck).y + 0.25f;
  const float spineY = rig.P(B::Spine).y, chestY = rig.P(B::Chest).y, neckY = rig.P(B::Neck).y;
  // Slim half-width by height u (0 bottom, 1 top), relative to the torso size.
  constexpr std::array<std::array<float, 2>, 8> kWidth = {{{0.0f, 0.78f},
                                                           {0.18f, 1.0f},
                                                           {0.40f, 0.93f},
                                                           {0.58f, 1.04f},
                                                           {0.70f, 1.06f},
                                                           {0.80f, 0.80f},
                                                           {0.88f, 0.42f},
                                                           {1.0f, 0.34f}}};
  // Straight lines between the table's rows: u = 0.29 is halfway from 0.18 to 0.40, so the width
  // is halfway from 1.0 to 0.93, or 0.965.
  auto width = [&](float u) {
    for (std::size_t i = 1; i < kWidth.size(); ++i)
      if (u <= kWidth[i][0]) {
        const float f = (u - kWidth[i - 1][0]) / (kWidth[i][0] - kWidth[i - 1][0]);
        return glm::mix(kWidth[i - 1][1], kWidth[i][1], f);
      }
    return kWidth.back()[1];
  };
  Tube tube;
  constexpr int kRings = 22;
  for (int j = 0; j <= kRings; ++j) {
    const float u = static_cast<float>(j) / kRings;
    const float y = glm::mix(bottom, top, u);
    // Round caps: the bottom and the top close over their last stretch.
    const float capBottom = std::sqrt(std::max(0.0f, 1.0f - std::pow(std::max(0.0f, 1.0f - u / 0.16f), 2.0f)));
    const float capTop = std::sqrt(std::max(0.0f, 1.0f - std::pow(std::max(0.0f, (u - 0.9f) / 0.1f), 2.0f)));
    const float shoulders = Bump(u, 0.7f, 0.1f);
    const float belly = Bump(u, 0.4f, 0.26f);
    Station st;
    st.center = Vec3(hips.x, y, hips.z);
    st.dir = Vec3(0, 1, 0);
    const float slim = p.torso * width(u) + chunky * p.chunky * 1.6f * shoulders;
    // Fat shows from behind too (the camera rides behind him, the seat's back hides his
    // waist): as wide as it is deep, and broad across the back above the seat.
    const float back = Bump(u, 0.66f, 0.2f);
    st.across = (slim + fat * p.belly * (1.35f * belly + 0.4f * Bump(u, 0.16f, 0.12f) + 0.75f * back)) *
                std::min(capBottom, capTop);
    st.depth = (slim * 0.78f + fat * p.belly * 1.05f * belly) * std::min(capBottom, capTop);
    // Pushes the belly out more than the back. With a belly of 0.42, full fat at u = 0.4 adds
    // 0.441 to the depth and moves the ring 0.126 forward, so the front gains 0.567 and the back
    // 0.315.
    st.forward = fat * p.belly * 0.3f * belly;
    // Which bones carry this height, blended across each joint.
    constexpr float kBlend = 0.1f;
    if (y < spineY + kBlend) {
      st.boneA = B::Hips, st.boneB = B::Spine, st.blend = Smooth((y - (spineY - kBlend)) / (2 * kBlend));
    } else if (y < chestY + kBlend) {
      st.boneA = B::Spine, st.boneB = B::Chest, st.blend = Smooth((y - (chestY - kBlend)) / (2 * kBlend));
    } else {
      // Unlike the two joints below, this blend starts at the neck instead of being centred on it:
      // up to neckY the chest carries everything, and 0.2 above it the neck does.
      st.boneA = B::Chest, st.boneB = B::Neck, st.blend = Smooth((y - neckY) / (2 * kBlend));
    }
    tube.push_back(st);
  }
  return tube;
}

// Lays out the whole figure for one strength of each shape. The order is torso, then arm and leg
// for the left side and for the right; the vertex order follows from it, so it must not depend on
// fat or chunky.
std::vector<Tube> Body(const Rig& rig, const HumanoidFigure::Proportions& p, float fat, float chunky) {
  std::vector<Tube> tubes;
  tubes.push_back(Torso(rig, p, fat, chunky));
  const float arm = p.arm + chunky * p.chunky;
  const float leg = p.leg + chunky * p.chunky;
  for (const bool left : {true, false}) {
    const B upperArm = left ? B::LeftUpperArm : B::RightUpperArm;
    const B lowerArm = left ? B::LeftLowerArm : B::RightLowerArm;
    const B hand = left ? B::LeftHand : B::RightHand;
    const Vec3 shoulder = rig.P(upperArm);
    // Only the sideways direction to the chest counts. The tiny upward part keeps normalize from
    // dividing by zero when the shoulder is level with the chest in x.
    const Vec3 inward = glm::normalize(Vec3(rig.P(B::Chest).x - shoulder.x, 0.0f, 0.0f) + Vec3(0, 1e-4f, 0));
    // The arm starts a little towards the chest, which sinks its round cap into the torso. Fat is
    // added in fixed world units, not scaled by the proportions: an arm of 0.12 has a shoulder
    // radius of 0.138 slim and 0.228 fat.
    tubes.push_back(Limb(shoulder + inward * arm * 0.8f, rig.P(lowerArm), rig.P(hand),
                         {arm * 1.15f + fat * 0.09f, arm + fat * 0.065f, arm * 0.88f + fat * 0.03f}, upperArm,
                         lowerArm));
    const B upperLeg = left ? B::LeftUpperLeg : B::RightUpperLeg;
    const B lowerLeg = left ? B::LeftLowerLeg : B::RightLowerLeg;
    const B foot = left ? B::LeftFoot : B::RightFoot;
    const Vec3 hip = rig.P(upperLeg);
    tubes.push_back(Limb(hip + Vec3(0, leg * 0.7f, 0), rig.P(lowerLeg), rig.P(foot),
                         {leg * 1.2f + fat * 0.09f, leg * 0.92f + fat * 0.04f, leg * 0.8f + fat * 0.02f}, upperLeg,
                         lowerLeg));
  }
  return tubes;
}

// Positions of every vertex: per tube a pole, its rings, a pole.
void Positions(const std::vector<Tube>& tubes, Vec3 front, int segments, std::vector<Vec3>& out) {
  out.clear();
  for (const Tube& tube : tubes) {
    out.push_back(tube.front().center);
    for (std::size_t i = 1; i + 1 < tube.size(); ++i) {
      const Station& st = tube[i];
      // Takes out the part of front that runs along the tube, leaving a direction across it. Where
      // a limb points straight along front nothing is left, and up is used in its place.
      Vec3 ahead = front - st.dir * glm::dot(front, st.dir);
      if (glm::length(ahead) < 1e-4f) ahead = Vec3(0, 1, 0) - st.dir * st.dir.y;
      ahead = glm::normalize(ahead);
      const Vec3 side = glm::normalize(glm::cross(ahead, st.dir));
      for (int k = 0; k < segments; ++k) {
        const float theta = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(segments);
        out.push_back(st.center + ahead * st.forward + side * (std::cos(theta) * st.across) +
                      ahead * (std::sin(theta) * st.depth));
      }
    }
    out.push_back(tube.back().center);
  }
}

// Joins the vertices in the order Positions writes them, with each triangle wound
// counter-clockwise seen from outside, so that the cross products in SmoothNormals point outwards.
// A tube of 23 stations and 18 segments has 21 rings and 2 + 21 * 18 = 380 vertices: its poles are
// 0 and 379, and the next tube starts at 380.
std::vector<std::uint32_t> Triangles(const std::vector<Tube>& tubes, int segments) {
  std::vector<std::uint32_t> indices;
  std::uint32_t first = 0;
  const auto seg = static_cast<std::uint32_t>(segments);
  for (const Tube& tube : tubes) {
    const auto rings = static_cast<std::uint32_t>(tube.size() - 2);
    const std::uint32_t pole0 = first;
    const std::uint32_t pole1 = first + 1 + rings * seg;
    // The remainder wraps the last column back to the first, so a ring closes without doubled
    // vertices.
    auto v = [&](std::uint32_t ring, std::uint32_t k) { return first + 1 + ring * seg + k % seg; };
    for (std::uint32_t k = 0; k < seg; ++k) indices.insert(indices.end(), {pole0, v(0, k + 1), v(0, k)});
    for (std::uint32_t r = 0; r + 1 < rings; ++r)
      for (std::uint32_t k = 0; k < seg; ++k)
        indices.insert(indices.end(), {v(r, k), v(r, k + 1), v(r + 1, k + 1), v(r, k), v(r + 1, k + 1), v(r + 1, k)});
    for (std::uint32_t k = 0; k < seg; ++k)
      indices.insert(indices.end(), {v(rings - 1, k), v(rings - 1, k + 1), pole1});
    first = pole1 + 1;
  }
  return indices;
}

std::vector<Vec3> SmoothNormals(const std::vector<Vec3>& positions, const std::vector<std::uint32_t>& indices) {
  std::vector<Vec3> normals(positions.size(), Vec3(0.0f));
  for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
    const Vec3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
    // The cross product is left at its own length, twice the triangle's area, so large triangles
    // weigh more in a vertex's normal than slivers do.
    const Vec3 n = glm::cross(b - a, c - a);
    for (int j = 0; j < 3; ++j) normals[indices[i + j]] += n;
  }
  for (Vec3& n : normals) {
    const float length = glm::length(n);
    n = length > 1e-12f ? n / length : Vec3(0, 1, 0);
  }
  return normals;
}

// Searches depth first, root included; when two objects share a name, the first one met wins.
Transform* FindBone(const Transform& root, std::string_view name) {
  if (root.Object().Name() == name) return const_cast<Transform*>(&root);
  for (Transform* child : root.Children())
    if (Transform* found = FindBone(*child, name)) return found;
  return nullptr;
}

}  // namespace

std::optional<HumanoidFigure::Built> HumanoidFigure::Build(const Transform& space, const Transform& root,
                                                           const Proportions& proportions, std::string& error) {
  Built built;
  Rig rig;
  const Mat4 toSpace = glm::inverse(space.LocalToWorld());
  auto mesh = std::make_shared<SkinnedMesh>();
  for (int i = 0; i < kHumanBoneCount; ++i) {
    Transform* bone = FindBone(root, kHumanBoneNames[i]);
    if (bone == nullptr) {
      error = "the rig below '" + root.Object().Name() + "' has no bone \"" + std::string(kHumanBoneNames[i]) + "\"";
      return std::nullopt;
    }
    built.bones.emplace_back(bone);
    const Mat4 boneInSpace = toSpace * bone->LocalToWorld();
    rig.at[i] = Vec3(boneInSpace[3]);
    mesh->boneNames.emplace_back(kHumanBoneNames[i]);
    // The inverse takes a vertex from the renderer's space into the bone's, so the pose the rig
    // has right now becomes the one in which the mesh is undeformed.
    mesh->bindPoses.push_back(glm::inverse(boneInSpace));
  }
  // The zero in w keeps the space's translation out of a direction.
  rig.front = glm::normalize(Vec3(toSpace * Vec4(root.Rotation() * Vec3(0, 0, 1), 0.0f)));

  // Every level makes the same character in the same pose: the body is made once for
  // the same bones, front and proportions (all it is made from) and kept for the next
  // copy, whose level is built a few frames after the last one let it go (building it
  // was a fifth of the build frame). One body is kept: another figure replaces it.
  static std::mutex memoMutex;
  static std::string memoKey;
  static std::shared_ptr<const SkinnedMesh> memoMesh;
  // The key is the raw bytes of the inputs, so the slightest difference in pose builds a new body.
  // A new proportion that changes the shape must be added here, or a body made with another value
  // would be returned.
  std::string key;
  auto add = [&key](const void* data, std::size_t size) { key.append(static_cast<const char*>(data), size); };
  for (const Mat4& pose : mesh->bindPoses) add(&pose, sizeof pose);
  add(&rig.front, sizeof rig.front);
  add(&proportions.torso, sizeof proportions.torso);
  add(&proportions.belly, sizeof proportions.belly);
  add(&proportions.arm, sizeof proportions.arm);
  add(&proportions.leg, sizeof proportions.leg);
  add(&proportions.chunky, sizeof proportions.chunky);
  add(&proportions.segments, sizeof proportions.segments);
  // Held until the function returns, so a second thread wanting the same body waits for it and
  // then shares it.
  const std::lock_guard lock(memoMutex);
  if (key == memoKey && memoMesh != nullptr) {
    // Only the mesh is shared; the bones in built are those found under this call's root.
    built.mesh = memoMesh;
    return built;
  }

  const int segments = std::max(proportions.segments, 6);
  const std::vector<Tube> slim = Body(rig, proportions, 0.0f, 0.0f);
  std::vector<Vec3> base, fat, chunky;
  Positions(slim, rig.front, segments, base);
  Positions(Body(rig, proportions, 1.0f, 0.0f), rig.front, segments, fat);
  Positions(Body(rig, proportions, 0.0f, 1.0f), rig.front, segments, chunky);
  std::vector<std::uint32_t> indices = Triangles(slim, segments);
  const std::vector<Vec3> baseNormals = SmoothNormals(base, indices);

  // Stores a shape as what it adds to each base position and normal. The slim figure's triangles
  // serve here too, since only the positions differ.
  auto shape = [&](const char* name, const std::vector<Vec3>& positions) {
    SkinnedMesh::BlendShape blend{name, {}, {}};
    const std::vector<Vec3> normals = SmoothNormals(positions, indices);
    for (std::size_t i = 0; i < base.size(); ++i) {
      blend.positionDeltas.push_back(positions[i] - base[i]);
      blend.normalDeltas.push_back(normals[i] - baseNormals[i]);
    }
    return blend;
  };
  // The order must match kFatShape and kChunkyShape, which are indices into this list.
  mesh->blendShapes.push_back(shape("Fat", fat));
  mesh->blendShapes.push_back(shape("Chunky", chunky));

  // Influences follow the vertex order of Positions: pole, rings, pole. The slim stations' weights
  // serve both shapes as well.
  for (const Tube& tube : slim) {
    auto influence = [](const Station& st) {
      SkinnedMesh::Influence in;
      in.bones = {static_cast<std::uint16_t>(st.boneA), static_cast<std::uint16_t>(st.boneB), 0, 0};
      in.weights = {1.0f - st.blend, st.blend, 0.0f, 0.0f};
      return in;
    };
    mesh->influences.push_back(influence(tube.front()));
    for (std::size_t i = 1; i + 1 < tube.size(); ++i)
      for (int k = 0; k < segments; ++k) mesh->influences.push_back(influence(tube[i]));
    mesh->influences.push_back(influence(tube.back()));
  }
  // Comes after the shapes, which still read base and indices; both are moved away here.
  mesh->base = Mesh(std::move(base), baseNormals, std::move(indices));
  memoKey = std::move(key);
  memoMesh = mesh;
  built.mesh = std::move(mesh);
  return built;
}

bool ContentValue<HumanoidFigure::Proportions>::Read(const Json& json, HumanoidFigure::Proportions& out,
                                                     std::string& error) {
  if (!json.is_object()) {
    error = "expected {\"torso\", \"belly\", \"arm\", \"leg\", \"chunky\", \"segments\"} (all optional)";
    return false;
  }
  // Starts from the defaults, so keys left out keep them, and out is written only once everything
  // has been accepted.
  HumanoidFigure::Proportions p;
  const std::pair<const char*, float*> sizes[] = {
      {"torso", &p.torso}, {"belly", &p.belly}, {"arm", &p.arm}, {"leg", &p.leg}, {"chunky", &p.chunky}};
  for (const auto& item : json.items()) {
    bool known = false;
    for (const auto& [name, field] : sizes) {
      if (item.key() != name) continue;
      known = true;
      float value = 0.0f;
      // Written as a negated >= so that NaN, which fails every comparison, is refused too.
      if (!ContentValue<float>::Read(item.value(), value) || !(value >= 0.0f) || value > 10.0f) {
        error = std::string(name) + ": expected a size from 0 to 10";
        return false;
      }
      *field = value;
    }
    if (item.key() == "segments") {
      known = true;
      std::int32_t segments = 0;
      if (!ContentValue<std::int32_t>::Read(item.value(), segments) || segments < 6 || segments > 64) {
        error = "segments: expected a whole number from 6 to 64";
        return false;
      }
      p.segments = segments;
    }
    if (!known) {
      error = "a figure has no '" + item.key() + "'";
      return false;
    }
  }
  out = p;
  return true;
}

}  // namespace engine
