/*
 * Builds a level's whole road and keeps the grid of what stands in each cell, where null marks an
 * open hole. Init calls LayOutRoad, which measures the block and lets BuildStraightRoad lay rows,
 * finish and rails, with holes taken from the masks in _values. PlanRoad and PlanRoadGrid work out
 * the same places from the template alone, so that pieces can be made ahead; LayPiece adopts those
 * before it makes new ones. The content checks repeat the row arithmetic too, so a change to the
 * layout has to be made in all three.
 */
#include "rules/field/Field.h"

#include <algorithm>
#include <string>

#include "engine/Engine.h"
#include "engine/content/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "rules/machine/Machine.h"

using engine::Vec2;
using engine::Vec3;

// TemplateLaysAHole and ReadPlan look some of these names up as strings: a field renamed here but
// not there would silently keep its default in them.
void Field::DescribeFields(engine::ComponentFields<Field>& fields) {
  fields.Field("RoadBlock", &Field::RoadBlock).Required();
  fields.Field("SideBlock", &Field::SideBlock).Required();
  fields.Field("Rail", &Field::Rail).Required();
  fields.Field("Finish", &Field::Finish).Required();
  fields.Field("Length", &Field::Length);
  fields.Field("_values", &Field::_values);
  fields.Field("randomOrder", &Field::randomOrder);
  fields.Field("SkipRows", &Field::SkipRows);
  fields.Field("ChaseCarEnabled", &Field::ChaseCarEnabled);
  fields.Field("_machine", &Field::_machine).Required();
  fields.Field("rewindRow", &Field::rewindRow);
  fields.Field("CameraOffset", &Field::CameraOffset);
  fields.Field("_burgers", &Field::_burgers);
  fields.Field("Next", &Field::Next).ChainLink();
  fields.Field("MaxBlobLevel", &Field::MaxBlobLevel);
  fields.Check(&Field::CheckContent);
}

// CheckContent asks this to see whether an empty _values matters, and CanLayAHole before it looks
// at any mask. With Length 0 or 1 the range is empty. The sums are 64-bit, so an extreme Length
// cannot overflow them.
bool Field::PatternRowCanOccur() const {
  // Pattern rows are F < r < N + F (the run-up from -100 lies below them).
  const std::int64_t first = static_cast<std::int64_t>(forwardShift) + 1;
  const std::int64_t last = static_cast<std::int64_t>(Length) + forwardShift - 1;
  if (first > last) return false;
  if (randomOrder) return true;  // every such row draws a mask, taken or not
  const std::int64_t skip = SkipRows;
  if (skip > 0) {
    // Rounds first up to a multiple of skip: first 6 and skip 4 give 8, which helps only if it is
    // not past last.
    const std::int64_t firstMultiple = (first + skip - 1) / skip * skip;
    return firstMultiple <= last;
  }
  if (skip < 0) {
    const std::int64_t step = -skip;
    // Every row is a multiple of 1, so leaving out the multiples leaves no row.
    if (step == 1) return false;
    // From step 2 on, two neighbouring rows cannot both be multiples, so only a range of a single
    // row needs the remainder test.
    return last > first || first % step != 0;
  }
  return false;
}

std::int64_t Field::PatternRowsTakingAMask() const {
  const std::int64_t first = static_cast<std::int64_t>(forwardShift) + 1;
  const std::int64_t last = static_cast<std::int64_t>(Length) + forwardShift - 1;
  if (first > last) return 0;
  const std::int64_t skip = SkipRows;
  if (skip == 0) return 0;
  const std::int64_t step = skip > 0 ? skip : -skip;
  // Multiples up to last, less those before first: rows 6 to 20 with step 4 give 5 - 1 = 4 (8, 12,
  // 16, 20). SkipRows -4 would take the other 11.
  const std::int64_t multiples = last / step - (first - 1) / step;  // first >= 1
  return skip > 0 ? multiples : (last - first + 1) - multiples;
}

bool Field::CanLayAHole() const {
  auto hasHole = [this](std::int32_t mask) {
    // The same limits as in BuildRow: with rowSize 5, mask 32 sets only the sixth bit and opens
    // nothing.
    for (int i = 0; i < rowSize && i < 8; ++i)
      if ((mask & (1 << i)) != 0) return true;
    return false;
  };
  if (!PatternRowCanOccur()) return false;
  if (randomOrder) return std::any_of(_values.begin(), _values.end(), hasHole);
  // In list order only as many masks are used as rows take one.
  const std::int64_t used = std::min<std::int64_t>(PatternRowsTakingAMask(), static_cast<std::int64_t>(_values.size()));
  // With three rows taking a mask and five masks listed, a hole in the fourth mask would never be
  // laid, so it does not count.
  return std::any_of(_values.begin(), _values.begin() + used, hasHole);
}

bool Field::TemplateLaysAHole(const engine::TemplateRef<Field>& level) {
  // Holds the four values the answer depends on, so no level has to be instantiated. A value the
  // template does not give keeps the field's default.
  Field scratch;
  if (const auto* length = level.FieldValue<std::int32_t>("Length")) scratch.Length = *length;
  if (const auto* values = level.FieldValue<std::vector<std::int32_t>>("_values")) scratch._values = *values;
  if (const auto* skip = level.FieldValue<std::int32_t>("SkipRows")) scratch.SkipRows = *skip;
  if (const auto* random = level.FieldValue<bool>("randomOrder")) scratch.randomOrder = *random;
  return scratch.CanLayAHole();
}

void Field::CheckContent(const Field& field, engine::ComponentCheck& out) {
  // A road is built whole when its level starts: its length is bounded, so a typo
  // cannot ask for billions of blocks.
  if (field.Length < 0 || field.Length > kMaxLength)
    out.Fail("Length",
             "expected from 0 to " + std::to_string(kMaxLength) + " rows, not " + std::to_string(field.Length));
  if (field.rewindRow < kMinRewindRow)
    out.Fail("rewindRow", "expected " + std::to_string(kMinRewindRow) +
                              " or more (the rails begin 10 rows before it), not " + std::to_string(field.rewindRow));
  if (field._values.empty() && field.PatternRowCanOccur())
    out.Fail("_values", "no row masks, but rows " + std::to_string(field.forwardShift + 1) + " to " +
                            std::to_string(static_cast<std::int64_t>(field.Length) + field.forwardShift - 1) +
                            " need one (Length " + std::to_string(field.Length) + ", SkipRows " +
                            std::to_string(field.SkipRows) + (field.randomOrder ? ", randomOrder" : "") + ")");
  // Every piece of the road is an object for the whole level: past a limit the level
  // plays, but slowly on a phone. Rows: the run-up from -100, the level, the finish's.
  const auto objectsOf = [](const auto& ref) -> std::int64_t {
    return ref.Get() != nullptr ? static_cast<std::int64_t>(ref.Get()->Objects().size()) : 1;
  };
  // The 135 is 100 rows below zero, five after the level and thirty past the finish; the finish's
  // own row has no blocks. The clamp keeps the estimate bounded when Length itself is out of
  // range.
  const std::int64_t rows = std::clamp<std::int64_t>(field.Length, 0, kMaxLength) + field.forwardShift + 135;
  const std::int64_t railRows = std::max<std::int64_t>(
      0, static_cast<std::int64_t>(field.Length) + 30 - std::max<std::int64_t>(field.rewindRow, kMinRewindRow));
  const std::int64_t roadObjects =
      rows * (field.rowSize * objectsOf(field.RoadBlock) + 2 * objectsOf(field.SideBlock)) +
      2 * railRows * objectsOf(field.Rail);
  if (roadObjects > kWarnRoadObjects)
    out.Warn("Length", "the road builds about " + std::to_string(roadObjects) + " objects (more than " +
                           std::to_string(kWarnRoadObjects) + "), which a phone cannot keep at 60 frames a second");
  if (const engine::Template* block = field.RoadBlock.Get()) {
    // Piece positions are multiples of this size: a zero width would put a whole row's blocks on
    // one spot, a zero length all the rows.
    const std::optional<engine::Aabb> bounds = engine::TemplateRenderBounds(*block);
    if (!bounds || bounds->Size().x <= 0.0f || bounds->Size().z <= 0.0f)
      out.Fail("RoadBlock", "template '" + block->Name() +
                                "' has no renderer whose mesh has a width and a length to take the cell size from");
  }
}

void Field::Init() {
  LayOutRoad();
  StartUpHandOver();
  engine::Log::Info([&] { return "Total holes " + std::to_string(_holesTotal); });
}

void Field::LayOutRoad() {
  // Pieces made ahead for a field standing elsewhere would be adopted out of place.
  if (_laidAhead != nullptr && !_laidAhead->PlacedFor(GetTransform())) _laidAhead = nullptr;
  _holesTotal = 0;
  _extraWeight = 0.0f;
  _holesFilled = 0;
  // Has to be measured before BuildStraightRoad, which places everything by it.
  _blockBounds =
      RoadBlock.IsSet() ? engine::TemplateRenderBounds(*RoadBlock.Get()).value_or(engine::Aabb{}) : engine::Aabb{};
  BuildStraightRoad();
}

// Length goes in as the level's own row count and comes out as the finish row plus one: 40 becomes
// 40 + forwardShift + 6. Laying the road again would start from the longer value.
void Field::BuildStraightRoad() {
  const std::int64_t n = Length;
  const std::int64_t f = forwardShift;
  // Made ahead, the grid holds every cell already: laying the road fills them in.
  _road = _laidAhead != nullptr ? _laidAhead->TakeGrid() : RoadGrid();
  if (_road.empty()) _road = EmptyRoadGrid();

  const auto count = static_cast<int>(_values.size());
  std::int64_t k = 0;  // pattern rows laid so far
  for (std::int64_t r = -100; r < n + f; ++r) {
    const int row = static_cast<int>(r);
    // Row f is still plain, so the first row that can take a mask is f + 1, as PatternRowCanOccur
    // assumes.
    if (r <= f) {
      BuildRow(row, 0);
      continue;
    }
    // With randomOrder a mask is drawn for every row after the run-up, taken or not,
    // so the same seed lays the same road whatever SkipRows says.
    int index = 0;
    if (randomOrder)
      index = engine::GameRandom().Range(0, count);
    else if (count > 0)
      index = static_cast<int>(k % count);
    const std::int64_t skip = SkipRows;
    // SkipRows 4 takes rows such as 8, 12 and 16, -4 takes all but those, and 0 takes none.
    const bool takes = skip > 0 ? r % skip == 0 : skip < 0 ? r % -skip != 0 : false;
    if (takes) {
      // The loader refuses a template without masks where a row takes one.
      BuildRow(row, count > 0 ? _values[static_cast<std::size_t>(index)] : 0);
      // Moves on only when a mask was used, so list order has no gaps: three masks over four such
      // rows go 0, 1, 2, 0.
      ++k;
    } else {
      BuildRow(row, 0);
    }
  }
  // From here on Length is a moving mark: AddFinish reads it as the finish row and BuildRails as
  // the row after, so each assignment has to come before the call that reads it.
  Length = static_cast<std::int32_t>(n + f);
  for (std::int64_t r = n + f; r <= n + f + 4; ++r) BuildRow(static_cast<int>(r), 0);
  Length = static_cast<std::int32_t>(n + f + 5);
  const std::int32_t finishRow = Length;
  AddFinish();
  Length = finishRow + 1;
  for (int r = finishRow + 1; r <= finishRow + 30; ++r) BuildRow(r, 0);
  BuildRails();
}

engine::SceneObject* Field::Lay(const engine::TemplateRef<engine::SceneObject>& source, Vec3 at) {
  return source.Instantiate(Object().GetScene(), GetTransform(), at);
}

// Adopts a piece made ahead for this template and place if there is one, otherwise makes a copy.
// inGrid tells BuildRow whether the cell is already entered; it starts false, so a new copy or a
// missing template leaves it so.
engine::SceneObject* Field::LayPiece(const engine::Template* source, Vec3 at, Vec2 cell, bool* inGrid) {
  if (inGrid != nullptr) *inGrid = false;
  if (source == nullptr) return nullptr;
  if (_laidAhead != nullptr)
    if (engine::SceneObject* piece = _laidAhead->Take(source, at, cell, inGrid)) {
      // Placed for this field when it was made: where a copy made here would stand.
      piece->GetTransform().SetParent(&GetTransform(), false);
      piece->SetActive(true);
      return piece;
    }
  return &source->Instantiate(Object().GetScene(), GetTransform(), at);
}

// Division truncates towards zero, so this column agrees with the grid key i - rowSize / 2: with
// rowSize 5, i from 0 to 4 stands at -2 to 2 block widths.
Vec3 Field::CellAt(int i, int row) const {
  const float sx = _blockBounds.Size().x;
  const float sz = _blockBounds.Size().z;
  return Vec3(sx * static_cast<float>((-rowSize) / 2) + sx * static_cast<float>(i), 0.0f, sz * static_cast<float>(row));
}

// One block width beyond the outermost column: with rowSize 5, at 3 widths to either side.
Vec3 Field::KerbAt(bool right, int row) const {
  const float sx = _blockBounds.Size().x;
  const float z = _blockBounds.Size().z * static_cast<float>(row);
  return right ? Vec3(sx * static_cast<float>(rowSize / 2) + sx, 0.0f, z)
               : Vec3(sx * static_cast<float>((-rowSize) / 2) - sx, 0.0f, z);
}

// With rowSize 5 this is 3.75 block widths from the centre, outside the kerb's position.
Vec3 Field::RailAt(bool right, std::int64_t row) const {
  const float sx = _blockBounds.Size().x;
  const float x = (static_cast<float>(rowSize) + 2.5f) * 0.5f * sx;
  const float z = _blockBounds.Size().z * static_cast<float>(row);
  return Vec3(right ? x : -x, 5.0f, z);
}

// Calls piece for each place, with a cell for road blocks and null for kerbs and rails. Masks are
// not consulted, so a cell that later becomes a hole is planned as a block too. It must run on a
// Length that BuildStraightRoad has not yet raised.
template <class Piece>
void Field::ForEachPlannedPiece(Piece piece) const {
  // The rows BuildStraightRoad lays: the run-up and the level, five more, the finish's
  // row (the finish alone), thirty after it; then the rails.
  const std::int64_t n = Length;
  const std::int64_t f = forwardShift;
  const std::int64_t finishRow = n + f + 5;
  auto row = [&](int r) {
    for (int i = 0; i < rowSize; ++i) {
      const Vec2 cell(static_cast<float>(i - rowSize / 2), static_cast<float>(r));
      piece(RoadBlock.Get(), CellAt(i, r), &cell);
    }
    piece(SideBlock.Get(), KerbAt(false, r), nullptr);
    piece(SideBlock.Get(), KerbAt(true, r), nullptr);
  };
  for (std::int64_t r = -100; r < finishRow; ++r) row(static_cast<int>(r));
  for (std::int64_t r = finishRow + 1; r <= finishRow + 30; ++r) row(static_cast<int>(r));
  // BuildRails runs when Length is already finishRow + 1; the 1 is added here to end at the same
  // row.
  for (std::int64_t r = static_cast<std::int64_t>(rewindRow) - 10; r < finishRow + 1 + 20; ++r) {
    piece(Rail.Get(), RailAt(false, r), nullptr);
    piece(Rail.Get(), RailAt(true, r), nullptr);
  }
}

Field::RoadGrid Field::EmptyRoadGrid() const {
  RoadGrid grid;
  const std::int64_t n = Length;
  const std::int64_t f = forwardShift;
  // Rows -100 to n + f + 35 make n + f + 136. The test keeps a negative count from turning into a
  // huge unsigned size.
  if (n + f + 135 > 0) grid.reserve(static_cast<std::size_t>(n + f + 136) * static_cast<std::size_t>(rowSize));
  return grid;
}

// Fills only what the layout needs, without _values. On false both callers leave their output
// empty.
bool Field::ReadPlan(const engine::TemplateRef<Field>& level, Field& plan) {
  if (!level.IsSet()) return false;
  if (const auto* v = level.FieldValue<engine::TemplateRef<::RoadBlock>>("RoadBlock")) plan.RoadBlock = *v;
  if (const auto* v = level.FieldValue<engine::TemplateRef<engine::SceneObject>>("SideBlock")) plan.SideBlock = *v;
  if (const auto* v = level.FieldValue<engine::TemplateRef<engine::SceneObject>>("Rail")) plan.Rail = *v;
  if (const auto* v = level.FieldValue<std::int32_t>("Length")) plan.Length = *v;
  if (const auto* v = level.FieldValue<std::int32_t>("rewindRow")) plan.rewindRow = *v;
  if (!plan.RoadBlock.IsSet() || !plan.SideBlock.IsSet() || !plan.Rail.IsSet()) return false;
  // The loader refuses these past their bounds; a plan never outgrows what it checks.
  if (plan.Length < 0 || plan.Length > kMaxLength || plan.rewindRow < kMinRewindRow) return false;
  // Copies made ahead stand switched on from the start only if their roots are.
  for (const engine::Template* piece : {plan.RoadBlock.Get(), plan.SideBlock.Get(), plan.Rail.Get()})
    if (piece->Objects().empty() || !piece->Objects().front().active) return false;
  // Comes after RoadBlock is known to be set; CellAt, KerbAt and RailAt need it.
  plan._blockBounds = engine::TemplateRenderBounds(*plan.RoadBlock.Get()).value_or(engine::Aabb{});
  return true;
}

void Field::PlanRoad(const engine::TemplateRef<Field>& level, std::vector<RoadPiece>& out) {
  out.clear();
  Field plan;
  if (!ReadPlan(level, plan)) return;
  plan.ForEachPlannedPiece([&out](const engine::Template* source, Vec3 at, const Vec2* cell) {
    out.push_back({source, at, cell != nullptr, cell != nullptr ? *cell : Vec2(0.0f)});
  });
}

void Field::PlanRoadGrid(const engine::TemplateRef<Field>& level, RoadGrid& out) {
  out = RoadGrid();
  Field plan;
  if (!ReadPlan(level, plan)) return;
  out = plan.EmptyRoadGrid();
  // BuildStraightRoad's rows, the finish's among them, each cell in column order.
  const std::int64_t finishRow = static_cast<std::int64_t>(plan.Length) + plan.forwardShift + 5;
  // Unlike PlanRoad this includes the finish's row, whose cells AddFinish fills. The nulls are
  // replaced as the road is laid, or stay where a mask opens a hole.
  for (std::int64_t r = -100; r <= finishRow + 30; ++r)
    for (int i = 0; i < plan.rowSize; ++i)
      out.emplace(Vec2(static_cast<float>(i - plan.rowSize / 2), static_cast<float>(r)), nullptr);
}

// Bit i of val opens column i from the left: with rowSize 5, val 5 has bits 0 and 2 set and opens
// columns -2 and 0. The kerbs are laid either way.
void Field::BuildRow(int nRow, int val) {
  for (int i = 0; i < rowSize; ++i) {
    const Vec2 cell(static_cast<float>(i - rowSize / 2), static_cast<float>(nRow));
    // Masks are read a byte at a time: columns from the ninth on are always solid.
    const int bit = i < 8 ? (1 << i) : 0;
    if ((val & bit) != 0) {
      // Entered as null, not left out: FillStreak counts a null cell as unfilled but passes over
      // one that is not in the grid.
      _road[cell] = nullptr;
      ++_holesTotal;
      engine::Log::Info([&] { return "Hole @ " + std::to_string(nRow); });
      continue;
    }
    bool inGrid = false;
    engine::SceneObject* block = LayPiece(RoadBlock.Get(), CellAt(i, nRow), cell, &inGrid);
    if (block == nullptr) continue;
    if (!inGrid) _road[cell] = block;
  }
  LayPiece(SideBlock.Get(), KerbAt(false, nRow));
  LayPiece(SideBlock.Get(), KerbAt(true, nRow));
}

void Field::AddFinish() {
  const float sz = _blockBounds.Size().z;
  _finish = Lay(Finish, Vec3(0.0f, 0.0f, sz * static_cast<float>(Length)));
  // All cells of the row share the one finish object, so a lookup there does not read as a hole.
  for (int i = 0; i < rowSize; ++i)
    _road[Vec2(static_cast<float>(i - rowSize / 2), static_cast<float>(Length))] = _finish;
}

void Field::BuildRails() {
  // Runs last, with Length one past the finish, so the rails end 20 rows beyond the finish row.
  for (std::int64_t r = static_cast<std::int64_t>(rewindRow) - 10; r < static_cast<std::int64_t>(Length) + 20; ++r) {
    LayPiece(Rail.Get(), RailAt(false, r));
    LayPiece(Rail.Get(), RailAt(true, r));
  }
}

// An open hole and a cell off the road both give nullptr; to tell them apart, look the cell up in
// the grid itself.
engine::SceneObject* Field::GetObjectByGridPos(Vec2 p) const {
  auto it = _road.find(p);
  return it != _road.end() ? it->second.Get() : nullptr;
}

// Changes the grid alone: the object that was there is neither moved nor destroyed, and the hole
// counts stay as they are.
void Field::SetBlockAt(Vec2 p, engine::SceneObject* block) { _road[p] = block; }

// Takes grid coordinates, with column 0 in the middle: (-2, 3) is 2 widths to the left and 3
// lengths along. The field's own transform is not applied.
Vec3 Field::BlockWorldPosition(Vec2 grid) const {
  return Vec3(grid.x * _blockBounds.Size().x, 0.0f, grid.y * _blockBounds.Size().z);
}

// With 10 holes, 4 filled and an extra weight of 0.5 this is 0.35. It has a meaning only after a
// road with at least one hole has been laid.
float Field::Progress() const {
  return (static_cast<float>(_holesFilled) - _extraWeight) / static_cast<float>(_holesTotal);
}
