#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/core/Ref.h"
#include "engine/scene/FrameRoutine.h"
#include "rules/field/RoadPieces.h"
#include "rules/framework/Singleton.h"

namespace engine {
template <class T>
class ComponentFields;
}  // namespace engine
class Field;

// The spine of the game: it starts level 0 when the scene loads, keeps the index of
// the level being played and the coin total, and builds each level's Field by copying
// a template out of the chain _firstField -> Next -> ... (which it walks cyclically).
// It hands each field the spawn templates beside it in the scene (SpawnTemplates) and
// its own end-of-level handlers.
//
// Between StartLevel and the new field's build, Field() reads the old field for the
// rest of the frame in which it was destroyed (it is whole until the frame ends) and
// nullptr from then on until the new field exists: callers check for null.
class Level final : public Tools::Singleton<Level> {
 public:
  static constexpr std::string_view kQualifiedName = "Level";

  // At creation: 60 frames per second, level 0, no coins, and the first build.
  void Awake() override;
  // Makes a few more pieces of the next level's road while an end screen is up.
  void Update() override;
  void OnDestroy() override;
  // Throws away the current field and builds the field of chain position `level`
  // three frame ends later (a build still pending from an earlier call is dropped).
  // CurrentLevel is left as it is.
  void StartLevel(int level);

  std::int32_t CurrentLevel() const { return _currentLevel; }
  // A build is on its way: from StartLevel until the new field exists (the frames in
  // which the old field is gone and the new one not yet there).
  bool Building() const { return _building; }
  // The next level's road made ahead while an end screen is up, this many pieces a frame.
  const RoadPieces& RoadAhead() const { return _roadAhead; }
  static constexpr std::size_t kRoadPiecesPerFrame = 160;
  ::Field* Field() const { return _field.Get(); }
  std::int32_t Coins() const { return _coins; }
  void SetCoins(std::int32_t coins) { _coins = coins; }

  // The run was won: the results screen (a reward of scoredCars coins), whose tap goes
  // on to the next level.
  void LevelComplete(int scoredCars);
  // The run was lost: the failure screen, whose tap plays the same level again.
  void LevelFailed();

  static void DescribeFields(engine::ComponentFields<Level>& fields);
  // The chain position `level` lands on, walking Next from first and starting over
  // from first at the end of the chain.
  static engine::TemplateRef<::Field> WalkChain(const engine::TemplateRef<::Field>& first, int level);

 private:
  engine::TemplateRef<::Field> _firstField;
  std::int32_t _currentLevel = 0;
  engine::Ref<::Field> _field;
  std::int32_t _coins = 0;

  std::uint64_t _builds = 0;  // StartLevel calls so far; a pending build checks it is the last
  bool _building = false;
  // The road of the level an end screen's tap builds, made a few pieces a frame while
  // the screen is up, so the build frame adopts them instead of making them all.
  RoadPieces _roadAhead;

  engine::FrameRoutine BuildLevel(int level, std::uint64_t build);
  // The end screens' taps: each hides the big counter and lets the field go, then
  // builds the next chain position, or the same one again.
  void NextLevel();
  void Replay();
};
