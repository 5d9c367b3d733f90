#pragma once

#include <cstddef>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Field;

namespace engine {
class Camera;
}  // namespace engine

namespace game {

// What a player sees of a run on one frame: the dropper's funnel, the holes nothing has
// been dropped into yet and the food in flight, each only while the game camera draws it
// on screen. Every position is taken where the object is drawn (its meshes, projected by
// the camera and read back onto the road), never from the road's grid, so a player built
// on it aims by the picture: if the funnel were drawn off its cell, the player would miss.
class RoadView {
 public:
  // A drawn thing: where it is on screen (pixels, origin bottom-left) and the point of
  // the world (x and z) that the screen point is read back to (see ReadBack).
  struct Sight {
    engine::Vec2 screen{0.0f};
    float x = 0.0f;
    float z = 0.0f;
  };
  struct Food {
    Sight at;
    float closingSpeed = 0.0f;  // how fast it comes at the machine (units/s), as it looks
  };
  struct View {
    double time = 0.0;         // game clock of the frame it shows
    bool funnelSeen = false;   // the dropper is on screen
    Sight funnel;              // the middle of the dropper's drawn meshes
    std::vector<Sight> holes;  // open holes on screen, nearest row first
    std::vector<Food> food;
    float cellWidth = 2.0f;  // one tile of the road, as the road blocks are drawn
    float cellLength = 2.0f;
  };

  // The view of this frame; an empty view (nothing seen) when there is no camera or run.
  View Look(const Field& field);

 private:
  // The road blocks are laid once per field and never move: the gaps among them are
  // its holes, learned the first time the field is seen.
  void LearnRoad(const Field& field);
  // Holes something has been dropped into (a stack shows in them): looked for among the
  // field's pieces added since the road was laid, whenever their number changes.
  void NoteStacks(const Field& field);
  // Whether a sight is taken as over the road tile the picture shows it on (the dropper,
  // the holes) or at its own depth (food in flight, which a player follows as it comes).
  enum class ReadBack { ontoTheRoad, atItsDepth };
  static constexpr float kRoadSurface = 0.0f;  // the road blocks' tops
  static bool Project(const engine::Camera& camera, engine::Vec3 world, Sight& sight, ReadBack readBack);

  engine::Ref<const Field> field_;
  std::vector<engine::Vec3> holes_;  // centres of the holes, in building order (rows increasing)
  std::unordered_set<long long> stacked_;
  std::size_t laidChildren_ = 0;  // the field's children when the road was learned
  std::size_t seenChildren_ = 0;
  std::size_t firstOpen_ = 0;  // holes before this one are behind the camera for good
  float cellWidth_ = 2.0f;
  float cellLength_ = 2.0f;
};

}  // namespace game
