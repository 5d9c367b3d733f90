// The run of a level, from the start-up hand-over to the outcome: the field's state
// machine, the burgers it spawns, the finish and the fireworks. The road's layout is
// Field.cpp.
#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/scene/SceneObject.h"
#include "rules/camera/CameraMan.h"
#include "rules/feel/GameFeel.h"
#include "rules/field/Burger.h"
#include "rules/field/Car.h"
#include "rules/field/Field.h"
#include "rules/field/RoadRow.h"
#include "rules/field/SpawnTemplates.h"
#include "rules/framework/Pauser.h"
#include "rules/joystick/JoystickWidget.h"
#include "rules/level/UI.h"
#include "rules/machine/Hero.h"
#include "rules/machine/Machine.h"

using engine::Vec3;

// StartLevel may call Play before it returns, so the worksite, camera and joystick are set up
// ahead of it. The camera is reset and aimed at the machine again once the machine's Init has run.
void Field::StartUpHandOver() {
  Machine* machine = _machine.Get();
  // First of all: on later levels the screens start the run inside this hand-over.
  machine->SetWorksite(*this);
  CameraMan* camera = CameraMan::Instance();
  camera->Reset();
  camera->Follow(&machine->Object());
  if (ChaseCarEnabled) {
    AddChaseCar();
    if (Car* car = _chaseCar.Get()) camera->Follow(&car->Object());
  }
  JoystickWidget* joystick = JoystickWidget::Instance();
  joystick->Init();
  joystick->Reset();
  Script::UI::Instance()->StartLevel(Script::UI::Click::Bind(this, &Field::Play));
  machine->Init();
  camera->Reset();
  camera->Follow(&machine->Object());
}

// Entering go is what arms the finish: OnFinishCrossed returns at once in every other state.
void Field::Play() {
  if (Machine* machine = _machine.Get()) machine->StartMachine();
  _scoredCars = 0;
  _state = MyState::go;
}

void Field::Update() {
  Machine* machine = _machine.Get();
  if (machine == nullptr) return;
  const float sz = _blockBounds.Size().z;
  const std::int32_t row = RoadRow::At(machine->Distance().z, sz);
  // With Length 100 this holds from row 98 on, in each update. Idle repeats, while the state test
  // in OnFinishCrossed lets the outcome be settled once per Play.
  if (row >= Length - 2) {
    machine->Idle();
    OnFinishCrossed();
  }
  auto listed = std::find(_burgers.begin(), _burgers.end(), row);
  if (listed != _burgers.end()) {
    // Taken off the list before the spawn, so an entry is used up even when no burger comes of it.
    // A row listed twice spawns on two updates.
    _burgers.erase(listed);
    if (::Burger* burger = Spawns().Burger.Instantiate()) {
      burger->SetWorksite(*this);
      burger->GetTransform().SetParent(&GetTransform(), true);
      const int k = engine::GameRandom().Range(0, 4);
      const float sx = _blockBounds.Size().x;
      // The burger starts _obstacleSpawnDistance rows ahead: at row 10 with cells 2 long, z is 20
      // * 2 + 10 * 2 = 60, the start of row 30.
      burger->Init({sx * static_cast<float>(k), 6.0f, _obstacleSpawnDistance * sz + static_cast<float>(row) * sz});
    }
  }
}

void Field::OnFinishCrossed() {
  if (_state != MyState::go) return;
  _state = MyState::finishCrossed;
  GameFeel::FinishCrossed();
  const float p = Progress();
  Machine* machine = _machine.Get();
  Tools::Pauser& pauser = Tools::Pauser::Instance()->Delay(1000);
  // With 10 holes laid, 7 filled and 3 foods eaten, progress is (7 - 0.6) / 10 = 0.64, a win;
  // exactly 0.5 loses. With no hole laid or filled and nothing eaten, 0 / 0 gives NaN, which fails
  // the test and loses too.
  if (p > 0.5f) {
    pauser.ContinueWith(Tools::Pauser::Action::Owned(this, [this](Tools::Pauser&) { Complete(); }));
    machine->HeroJumpOff();
    GameFeel::JumpOff();
  } else {
    pauser.ContinueWith(Tools::Pauser::Action::Owned(this, [this](Tools::Pauser&) { _onLost(); }));
    machine->HeroFallOff();
    GameFeel::FallOff();
  }
  machine->Stop();
}

void Field::Complete() {
  // Each burst keeps what it needs of the road: the results screen takes a tap at
  // once, so the field may be gone before the last burst.
  const float sx = _blockBounds.Size().x;
  const float z = _blockBounds.Size().z * static_cast<float>(Length);
  // Half the width the bursts cover: five cells 2 wide give x from -10 to 10.
  const float spread = sx * static_cast<float>(rowSize);
  // The template handle, not the spawns component: the bursts may outlive the scene's Level.
  const engine::TemplateRef<engine::SceneObject> saluteLow = Spawns().saluteLow;
  for (int i = 0; i < 15; ++i) {
    Tools::Pauser::Instance()->Delay(i * 100).ContinueWith(
        Tools::Pauser::Action::Free([spread, z, saluteLow, i](Tools::Pauser&) {
          engine::SceneObject* salute = saluteLow.Instantiate();
          if (salute == nullptr) return;
          GameFeel::Firework(i);
          const float x = engine::GameRandom().Range(-spread, spread);
          salute->GetTransform().SetPosition({x, 3.0f, z});
        }));
  }
  // Called last, since the handler may lead to the field's removal. Bursts are still waiting then,
  // the final one with a delay of 14 * 100 = 1400.
  _onWon(_scoredCars);
}

void Field::AddChaseCar() {
  const auto& cars = Spawns().cars;
  if (cars.empty()) return;
  const int pick = engine::GameRandom().Range(0, static_cast<int>(cars.size()));
  Car* car = cars[static_cast<std::size_t>(pick)].Instantiate();
  if (car == nullptr) return;
  _chaseCar = car;
  // Worksite and position are set before StartChase, so the chase begins from the machine's place.
  car->SetWorksite(*this);
  car->GetTransform().SetPosition(CurrentPosition());
  car->StartChase();
  car->GetTransform().SetParent(&GetTransform(), true);
}

Vec3 Field::CurrentPosition() const {
  const Machine* machine = _machine.Get();
  return machine != nullptr ? machine->Distance() : Vec3(0.0f);
}

bool Field::IsInWorkArea() const {
  const Machine* machine = _machine.Get();
  // Compares grid rows, not distance: Length 100 admits row 99 and refuses row 100.
  return machine != nullptr && machine->Position().y < static_cast<float>(Length);
}

void Field::OnHoleFilled() {
  ++_holesFilled;
  if (Machine* machine = _machine.Get()) machine->Progress(Progress());
}

void Field::FoodCollision(engine::SceneObject& food) {
  // Weight counts in holes: at 0.2 a piece, five foods cancel one filled hole, and progress can
  // drop below zero.
  _extraWeight += _extraCallories;
  // Where it was eaten, a sign pops up.
  if (engine::SceneObject* pop = Spawns().eatenEffect.Instantiate())
    pop->GetTransform().SetPosition(food.GetTransform().Position());
  food.GetScene().Destroy(food);
  Machine* machine = _machine.Get();
  const Hero* hero = machine != nullptr ? machine->_hero.Get() : nullptr;
  GameFeel::FoodEaten(hero != nullptr && hero->_renderer ? &hero->_renderer->Object() : nullptr);
  if (machine != nullptr) machine->Progress(Progress());
}

void Field::SetSpawns(SpawnTemplates* spawns) { _spawns = spawns; }

// Falls back to the empty set, so callers need no null test here, only one on what Instantiate
// returns.
const SpawnTemplates& Field::Spawns() const {
  const SpawnTemplates* spawns = _spawns.Get();
  return spawns != nullptr ? *spawns : SpawnTemplates::None();
}
