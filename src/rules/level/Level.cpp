#include "rules/level/Level.h"

#include <algorithm>
#include <vector>

#include "engine/Engine.h"
#include "engine/content/ComponentFields.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "rules/field/Burger.h"
#include "rules/field/Car.h"
#include "rules/field/Field.h"
#include "rules/field/SpawnTemplates.h"
#include "rules/level/BigCounter.h"
#include "rules/level/UI.h"

namespace {

// Each level of the chain from first, in order, once: a chain that loops back (the
// last level's Next naming an earlier one) ends where it would repeat. visit returns
// false to stop.
template <class Visit>
void ForEachLevelOnce(const engine::TemplateRef<::Field>& first, Visit visit) {
  std::vector<const engine::Template*> seen;
  for (engine::TemplateRef<::Field> t = first; t.IsSet();) {
    if (std::find(seen.begin(), seen.end(), t.Get()) != seen.end()) return;
    seen.push_back(t.Get());
    if (!visit(t)) return;
    const auto* next = t.FieldValue<engine::TemplateRef<::Field>>("Next");
    t = next != nullptr ? *next : engine::TemplateRef<::Field>();
  }
}

}  // namespace

void Level::DescribeFields(engine::ComponentFields<Level>& fields) {
  fields.Field("_firstField", &Level::_firstField).Required();
  // Levels of the chain that load but cannot play as meant: lint warns, the game runs.
  fields.CheckPrepared([](const engine::PreparedComponent& level, engine::ComponentCheck& out) {
    const auto* first = level.Value<engine::TemplateRef<::Field>>("_firstField");
    if (first == nullptr || !first->IsSet()) return;
    const engine::PreparedComponent* spawns = out.Sibling(typeid(SpawnTemplates));
    const auto* burger = spawns != nullptr ? spawns->Value<engine::TemplateRef<::Burger>>("Burger") : nullptr;
    const bool hasBurger = burger != nullptr && burger->IsSet();
    ForEachLevelOnce(*first, [&](const engine::TemplateRef<::Field>& t) {
      if (!::Field::TemplateLaysAHole(t))
        out.Warn("_firstField", "level '" + t.Get()->Name() + "' lays no hole: it can never be won");
      const auto* rows = t.FieldValue<std::vector<std::int32_t>>("_burgers");
      if (!hasBurger && rows != nullptr && !rows->empty())
        out.Warn("_firstField", "level '" + t.Get()->Name() + "' throws food at " + std::to_string(rows->size()) +
                                    " rows, but SpawnTemplates.Burger is not set: none flies");
      return true;
    });
  });
  // A chase car is picked from the SpawnTemplates' cars beside Level: a chain that asks
  // for one needs at least one.
  fields.CheckPrepared([](const engine::PreparedComponent& level, engine::ComponentCheck& out) {
    const auto* first = level.Value<engine::TemplateRef<::Field>>("_firstField");
    const engine::PreparedComponent* spawns = out.Sibling(typeid(SpawnTemplates));
    const auto* carList = spawns != nullptr ? spawns->Value<std::vector<engine::TemplateRef<::Car>>>("cars") : nullptr;
    if (first == nullptr || !first->IsSet() || (carList != nullptr && !carList->empty())) return;
    ForEachLevelOnce(*first, [&](const engine::TemplateRef<::Field>& t) {
      const bool* chase = t.FieldValue<bool>("ChaseCarEnabled");
      if (chase == nullptr || !*chase) return true;
      out.Fail("_firstField",
               "no car templates (SpawnTemplates.cars), but level '" + t.Get()->Name() + "' has a chase car");
      return false;
    });
  });
}

void Level::Awake() {
  engine::Engine::Current().Clock().SetTargetFrameRate(60);
  _currentLevel = 0;
  _coins = 0;
  StartLevel(0);
}

void Level::Update() { _roadAhead.LayMore(kRoadPiecesPerFrame); }

void Level::OnDestroy() { _roadAhead.Clear(); }

void Level::StartLevel(int level) {
  if (::Field* old = _field.Get()) Object().GetScene().Destroy(old->Object());
  // A build still waiting for its frames is superseded: only the last request builds.
  _building = true;
  StartRoutine(BuildLevel(level, ++_builds));
}

engine::TemplateRef<::Field> Level::WalkChain(const engine::TemplateRef<::Field>& first, int level) {
  engine::TemplateRef<::Field> t = first;
  for (int i = 0; i < level; ++i) {
    const auto* next = t.FieldValue<engine::TemplateRef<::Field>>("Next");
    t = next != nullptr && next->IsSet() ? *next : first;
  }
  return t;
}

engine::FrameRoutine Level::BuildLevel(int level, std::uint64_t build) {
  for (int wait = 0; wait < 3; ++wait) co_await engine::WaitEndOfFrame{};
  if (build != _builds) co_return;
  _building = false;
  const engine::TemplateRef<::Field> chosen = WalkChain(_firstField, level);
  ::Field* field = chosen.Instantiate(Object().GetScene());
  if (field == nullptr) {
    // The loader refuses a scene without a first field; a Level made in code may lack one.
    engine::Log::Error("Level: no field template to build level " + std::to_string(level));
    co_return;
  }
  _field = field;
  field->SetSpawns(Object().GetComponent<SpawnTemplates>());
  field->SetOutcomeHandlers(::Field::Won::Bind(this, &Level::LevelComplete),
                            ::Field::Lost::Bind(this, &Level::LevelFailed));
  if (_roadAhead.IsFor(chosen.Get())) field->UsePiecesLaidAhead(&_roadAhead);
  field->Init();
  field->UsePiecesLaidAhead(nullptr);
  _roadAhead.Clear();  // what the road did not take: the holes' blocks
}

void Level::LevelComplete(int scoredCars) {
  _roadAhead.Begin(Object().GetScene(), WalkChain(_firstField, _currentLevel + 1));
  if (Script::UI* ui = Script::UI::Instance())
    ui->ShowResults(/*hits, unread*/ 0, 1, scoredCars, Script::UI::Click::Bind(this, &Level::NextLevel));
}

void Level::LevelFailed() {
  _roadAhead.Begin(Object().GetScene(), WalkChain(_firstField, _currentLevel));
  if (Script::UI* ui = Script::UI::Instance()) ui->ShowFail(Script::UI::Click::Bind(this, &Level::Replay));
}

namespace {
void HideBigCounter() {
  if (Script::BigCounter* counter = Script::BigCounter::Instance()) counter->Object().SetActive(false);
}
}  // namespace

void Level::NextLevel() {
  HideBigCounter();
  ++_currentLevel;
  if (::Field* field = Field()) field->Cleanup();
  StartLevel(_currentLevel);
}

void Level::Replay() {
  HideBigCounter();
  if (::Field* field = Field()) field->Cleanup();
  StartLevel(_currentLevel);
}
