#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/TemplateRef.h"
#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "rules/field/RoadBlock.h"
#include "rules/field/RoadGrid.h"
#include "rules/field/RoadPieces.h"
#include "rules/field/Worksite.h"

namespace engine {
template <class T>
class ComponentFields;
class ComponentCheck;
}  // namespace engine
class Car;
class Machine;

// One level: a straight road of five columns laid out from a list of row bit masks, in
// which a set bit leaves a hole to fill. Level copies a field template, hands it the
// spawn templates and what to call at the outcome, calls Init once, and destroys the
// field's object (and with it everything the field made) when the level is left. The
// field hands itself, as the Worksite, to every part it makes or inits.
//
// The road grid maps a grid position (column -2..2, row; whole numbers as floats,
// compared exactly) to what lies in the cell: a road block, the finish (every column
// of the finish row), a blob being stacked, or null for a hole. A position without a
// key is off the road; both read as null.
class Field final : public Worksite {
 public:
  enum class MyState : std::int32_t { idle = 0, go = 1, finishCrossed = 2, rewind = 3, carsGo = 4, levelComplete = 5 };
  using RoadGrid = ::RoadGrid;
  // The outcome, told to whoever built the field: won (with the cars scored) or lost.
  using Won = engine::Callback<int>;
  using Lost = engine::Callback<>;

  // Before Init: what the run spawns from (null: nothing), and the outcome's handlers.
  void SetSpawns(SpawnTemplates* spawns);
  void SetOutcomeHandlers(Won onWon, Lost onLost) {
    _onWon = std::move(onWon);
    _onLost = std::move(onLost);
  }

  // Before Init: pieces of this level's road made ahead (RoadPieces), which Init adopts
  // where they are what it would make; null: it makes every piece.
  void UsePiecesLaidAhead(RoadPieces* pieces) { _laidAhead = pieces; }

  // Lays the level out and starts its flow: counters, cell size, road, the start-up
  // hand-over, then the "Total holes " line.
  void Init();
  // Steps 1 to 3 of Init alone (counters, cell size, road): what the preview tool and
  // the benchmark build without starting a run.
  void LayOutRoad();
  // Called by Level before it throws the field away; there is nothing to let go of.
  void Cleanup() {}

  engine::SceneObject* GetObjectByGridPos(engine::Vec2 p) const override;
  void SetBlockAt(engine::Vec2 p, engine::SceneObject* block) override;
  engine::Vec3 BlockWorldPosition(engine::Vec2 grid) const override;
  engine::Aabb BlockSize() const override { return _blockBounds; }
  std::int32_t HoleCompleteLevel() const override { return MaxBlobLevel; }
  float CameraLead() const override { return CameraOffset; }
  const SpawnTemplates& Spawns() const override;

  // The run's progress: (holes filled - weight eaten) / holes laid, in float; it
  // follows IEEE rules when no hole was laid.
  float Progress() const;

  MyState State() const { return _state; }
  std::int32_t HolesTotal() const { return _holesTotal; }
  std::int32_t HolesFilled() const { return _holesFilled; }
  std::int32_t RowSize() const { return rowSize; }
  const std::vector<std::int32_t>& BurgerRows() const { return _burgers; }
  const RoadGrid& Road() const { return _road; }
  engine::SceneObject* FinishObject() const { return _finish.Get(); }
  float ExtraWeight() const { return _extraWeight; }
  float ExtraCalories() const { return _extraCallories; }
  ::Machine* GetMachine() const { return _machine.Get(); }
  Car* ChaseCar() const { return _chaseCar.Get(); }

  // The run (FieldRun.cpp). Play starts the machine; the start prompt calls it, or the
  // start-up at once on later levels.
  void Play();
  // The machine's grid row is still on the road before the finish rows' end.
  bool IsInWorkArea() const override;
  // The machine's distance along the road.
  engine::Vec3 CurrentPosition() const override;
  // A stack reached MaxBlobLevel: one more hole filled.
  void OnHoleFilled() override;
  // Food touched something: it is eaten and adds weight.
  void FoodCollision(engine::SceneObject& food) override;
  // Every frame, in every state: the finish test and the burgers due at this row.
  void Update() override;

  static void DescribeFields(engine::ComponentFields<Field>& fields);
  // The load-time checks: the road's length and rails are bounded, the masks can serve
  // every pattern row, and the road block gives a cell size.
  static void CheckContent(const Field& field, engine::ComponentCheck& out);
  // Rows the road may be (Length) and how far back its rails may begin (rewindRow): a
  // road is built whole when its level starts.
  static constexpr std::int32_t kMaxLength = 10000;
  // A road of more objects than this (blocks, side blocks, rails) loads with a warning.
  static constexpr std::int64_t kWarnRoadObjects = 40000;
  static constexpr std::int32_t kMinRewindRow = -10000;
  // Whether a level template's road has a hole anywhere (read from its own values,
  // defaults where it gives none): without one the level can never be won.
  static bool TemplateLaysAHole(const engine::TemplateRef<Field>& level);
  // The road's cell, kerb and rail copies the road of `level` is laid with, in the order
  // Init makes them, with every cell solid (which are holes is known only as it is
  // laid); the finish is not among them. What RoadPieces makes ahead.
  static void PlanRoad(const engine::TemplateRef<Field>& level, std::vector<RoadPiece>& out);
  // The road grid of `level` before its road is laid: every cell it will hold, each
  // empty, entered as Init enters them (so the same map, bucket for bucket). Empty when
  // PlanRoad plans nothing. What RoadPieces makes ahead for Init to fill in.
  static void PlanRoadGrid(const engine::TemplateRef<Field>& level, RoadGrid& out);

  // Fields in the order the level editor lists them; the public ones are read by the
  // run, the dropper and the level chain.
 private:
  engine::TemplateRef<::RoadBlock> RoadBlock;
  engine::TemplateRef<engine::SceneObject> SideBlock;
  engine::TemplateRef<engine::SceneObject> Rail;
  engine::TemplateRef<engine::SceneObject> Finish;

 public:
  // The designed length N in rows until the road is built; the built length after.
  std::int32_t Length = 0;

 private:
  std::vector<std::int32_t> _values;
  bool randomOrder = false;
  std::int32_t SkipRows = 0;
  bool ChaseCarEnabled = false;
  engine::Ref<Machine> _machine;
  std::int32_t rewindRow = -30;

 public:
  float CameraOffset = 0.0f;

 private:
  std::vector<std::int32_t> _burgers;

 public:
  engine::TemplateRef<Field> Next;
  std::int32_t MaxBlobLevel = 5;

 private:
  RoadGrid _road;
  std::int32_t rowSize = 5;
  engine::Aabb _blockBounds;
  MyState _state = MyState::idle;
  engine::Ref<engine::SceneObject> _finish;
  std::int32_t _scoredCars = 0;
  engine::Ref<Car> _chaseCar;
  std::int32_t _holesTotal = 0;
  std::int32_t _holesFilled = 0;
  std::int32_t forwardShift = 15;
  float _obstacleSpawnDistance = 20.0f;
  float _extraWeight = 0.0f;
  float _extraCallories = 0.2f;
  engine::Ref<SpawnTemplates> _spawns;
  Won _onWon;
  Lost _onLost;
  RoadPieces* _laidAhead = nullptr;

  void BuildStraightRoad();
  void BuildRow(int nRow, int val);
  void AddFinish();
  void BuildRails();
  // Hands the built level to the camera, chase car, joystick, screens and machine.
  void StartUpHandOver();
  void AddChaseCar();
  void OnFinishCrossed();
  void Complete();
  // Whether some row after the run-up takes a mask from _values.
  bool PatternRowCanOccur() const;
  // How many rows after the run-up take a mask.
  std::int64_t PatternRowsTakingAMask() const;
  // Whether some mask that a row takes has a hole in a road column.
  bool CanLayAHole() const;
  // Instantiates a template and places it at world position `at` under the field.
  engine::SceneObject* Lay(const engine::TemplateRef<engine::SceneObject>& source, engine::Vec3 at);
  // Lay for the road's pieces: the copy laid ahead for this place when there is one.
  // For a road block, `cell` is its cell, and `inGrid` is told whether the road grid
  // made ahead holds it there already.
  engine::SceneObject* LayPiece(const engine::Template* source, engine::Vec3 at, engine::Vec2 cell = {},
                                bool* inGrid = nullptr);
  // Where the road's pieces stand: cell i of row r, the kerb left or right of row r,
  // the rail left or right at row r (one place for the build and its plan).
  engine::Vec3 CellAt(int i, int row) const;
  engine::Vec3 KerbAt(bool right, int row) const;
  engine::Vec3 RailAt(bool right, std::int64_t row) const;
  // Calls piece(source, at, cell) for every piece of the road, every cell solid; cell is
  // the road block's cell, nullptr for the other pieces.
  template <class Piece>
  void ForEachPlannedPiece(Piece piece) const;
  // An empty road grid with room for the road of the designed Length.
  RoadGrid EmptyRoadGrid() const;
  // The template's values a plan of its road reads; false when there is no road to plan.
  static bool ReadPlan(const engine::TemplateRef<Field>& level, Field& plan);
};
