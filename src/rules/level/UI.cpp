/*
 * Drives the overlay from the start prompt to the end screens. A screen that waits stores its
 * callback in _onClick and registers a touch listener; the touch takes that listener out and runs
 * the callback through RunPending. An end panel goes up with both blocks hidden, and a delayed
 * action shows the right one if _panelChanges has not moved meanwhile. ShowResults also sets the
 * start and target of the coin count, which Update then plays.
 */
#include "rules/level/UI.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/scene/SceneObject.h"
#include "engine/time/FrameClock.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "rules/feel/GameFeel.h"
#include "rules/field/Field.h"
#include "rules/framework/Easing.h"
#include "rules/framework/Pauser.h"
#include "rules/joystick/InputManager.h"
#include "rules/level/Level.h"

namespace Script {

namespace {

void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* t = text.Get()) t->SetText(std::move(value));
}

// The level number the player reads: index 0 is level 1.
std::string LevelNumber() {
  const ::Level* level = ::Level::Instance();
  return std::to_string((level != nullptr ? level->CurrentLevel() : 0) + 1);
}

}  // namespace

void UI::DescribeFields(engine::ComponentFields<UI>& fields) {
  fields.Field("Canvas", &UI::Canvas).Required();
  fields.Field("_resultsBlock", &UI::_resultsBlock).Required();
  fields.Field("_completeBlock", &UI::_completeBlock).Required();
  fields.Field("_failedBlock", &UI::_failedBlock).Required();
  fields.Field("_levelCompleteText", &UI::_levelCompleteText).Required();
  fields.Field("_numCoinsText", &UI::_numCoinsText).Required();
  fields.Field("_numCoinsCalcText", &UI::_numCoinsCalcText).Required();
  fields.Field("_numCoinsTotal", &UI::_numCoinsTotal).Required();
  // Not required, unlike the others: SetText passes over a reference that holds nothing.
  fields.Field("_outcomeText", &UI::_outcomeText);
  fields.Field("_tutorial1", &UI::_tutorial1).Required();
  fields.Field("_tutorial2", &UI::_tutorial2).Required();
}

void UI::Awake() {
  // Any value from 1 up means no count is running, so Update returns at once.
  _coinsT = 2.0f;
  _shownCoins = 0;
  HideTutorials();
}

void UI::HideTutorials() {
  SetActive(_tutorial1, false);
  SetActive(_tutorial2, false);
}

void UI::Listen(void (UI::*handler)(engine::Vec2, engine::Transform*), bool add) {
  InputManager* input = InputManager::Instance();
  if (input == nullptr) return;  // the app is quitting
  // Adding and removing each bind a listener of their own, so both calls must name the same
  // handler to form a pair.
  const auto listener = InputManager::TouchListener::Bind(this, handler);
  if (add)
    input->BeginTouch().Add(listener);
  else
    input->BeginTouch().Remove(listener);
}

void UI::RunPending() {
  // Cleared before it runs, so a callback that opens the next screen keeps the
  // callback that screen stores.
  const Click pending = std::move(_onClick);
  // Set empty explicitly, so WaitsForTap is already false while the callback runs, unless the
  // callback stores a new one.
  _onClick = Click();
  pending();
}

void UI::StartLevel(Click onClick) {
  SetActive(_resultsBlock, false);
  // Moves the count on when the panel comes down too, so a block still due for it finds a
  // different number.
  ++_panelChanges;
  const ::Level* level = ::Level::Instance();
  // Without a Level the prompt is skipped as well and onClick runs at once, so the start does not
  // wait for a tap.
  if (level != nullptr && level->CurrentLevel() == 0) {
    SetActive(_tutorial1, true);
    Listen(&UI::TutorialClick, true);
    _onClick = std::move(onClick);
    return;
  }
  onClick();  // does nothing when no callback was given
}

void UI::TutorialClick(engine::Vec2, engine::Transform*) {
  // Taken out before the callback runs, as otherwise every later touch would come here again.
  Listen(&UI::TutorialClick, false);
  GameFeel::ScreenTapped();
  HideTutorials();
  RunPending();
}

void UI::OnEndLevelClick(engine::Vec2, engine::Transform*) {
  // The panel stays up until the next field's start-up takes it down.
  Listen(&UI::OnEndLevelClick, false);
  GameFeel::ScreenTapped();
  RunPending();
}

bool UI::ShowsEndScreen() const {
  const engine::SceneObject* panel = _resultsBlock.Get();
  return panel != nullptr && panel->ActiveSelf();
}

void UI::ShowPanel() {
  ++_panelChanges;
  SetActive(_resultsBlock, true);
  // Both blocks are hidden each time, because the one shown by the previous end screen is still
  // switched on inside the panel.
  SetActive(_completeBlock, false);
  SetActive(_failedBlock, false);
}

void UI::ShowResults(int /*hits*/, int numCoins, int mult, Click onClick) {
  _onClick = std::move(onClick);
  ShowPanel();
  // 12 coins with a multiplier of 3 make a reward of 36, and the calculation text reads "12 X 3  =
  // ".
  const std::int32_t reward = numCoins * mult;
  SetText(_numCoinsText, std::to_string(reward));
  ::Level* level = ::Level::Instance();
  // The whole reward is credited here, before the count starts, so a player who taps early still
  // has it; the count only changes what is displayed.
  if (level != nullptr) level->SetCoins(level->Coins() + reward);
  // The count runs from what is on screen now, also when an earlier count is unfinished.
  _coinsT = 0.0f;
  _prevCoins = _shownCoins;
  // Without a Level the target comes from the number on screen: 50 shown and a reward of 36 give
  // 86.
  _newCoins = level != nullptr ? level->Coins() : _shownCoins + reward;
  SetText(_numCoinsCalcText, std::to_string(numCoins) + " X " + std::to_string(mult) + "  =  ");
  SetText(_levelCompleteText, "Level " + LevelNumber() + " completed");
  SetText(_outcomeText, OutcomeLine());
  ShowBlockLater(&UI::_completeBlock);
  // The tap is taken at once, also before the block shows.
  Listen(&UI::OnEndLevelClick, true);
}

void UI::ShowFail(Click onClick) {
  _onClick = std::move(onClick);
  ShowPanel();
  SetText(_levelCompleteText, "Level " + LevelNumber() + " failed");
  SetText(_outcomeText, OutcomeLine());
  ShowBlockLater(&UI::_failedBlock);
  Listen(&UI::OnEndLevelClick, true);
}

std::string UI::OutcomeLine() {
  const ::Level* level = ::Level::Instance();
  const ::Field* field = level != nullptr ? level->Field() : nullptr;
  if (field == nullptr) return "";
  std::string line =
      std::to_string(field->HolesFilled()) + " of " + std::to_string(field->HolesTotal()) + " holes filled";
  // Each burger adds the same weight, so the weight counts them.
  const float each = field->ExtraCalories();
  // Rounding takes up small float errors: a weight of 1.5 at 0.5 each makes 3 burgers. When each
  // is zero there is nothing to divide by, and the burgers are left out of the line.
  const long eaten = each > 0.0f ? std::lround(field->ExtraWeight() / each) : 0;
  if (eaten > 0) line += ", " + std::to_string(eaten) + (eaten == 1 ? " burger" : " burgers") + " eaten";
  return line + " \xE2\x80\x94 more than half wins";  // an em dash
}

void UI::ShowBlockLater(engine::Ref<engine::SceneObject> UI::*block) {
  Tools::Pauser* pauser = Tools::Pauser::Instance();
  // Without a pauser the block stays hidden, but the tap that leaves the screen works all the
  // same.
  if (pauser == nullptr) return;
  // Copied now and compared when the delay ends. If this is panel 4 and a tap starts the next
  // level within 2 s, the count is 5 by then and the block stays hidden.
  const std::uint32_t panel = _panelChanges;
  pauser->Delay(2000).ContinueWith(Tools::Pauser::Action::Owned(this, [this, block, panel](Tools::Pauser&) {
    if (panel == _panelChanges) SetActive(this->*block, true);
  }));
}

void UI::Update() {
  // Written as a negation so that a NaN timer stops the count as well.
  if (!(_coinsT < 1.0f)) return;
  const float f = std::clamp(Tools::Easing::EaseOutQuart(_coinsT), 0.0f, 1.0f);
  const float from = static_cast<float>(_prevCoins);
  // Going from 50 to 86, an f of 0.5 gives 68. The timer moves on at the end of Update, so the
  // first frame of a count is worked out at time 0.
  const float value = from + (static_cast<float>(_newCoins) - from) * f;
  const auto shown = static_cast<std::int32_t>(std::nearbyint(value));  // halves go to the even neighbour
  // Several frames can round to the same number, so the feedback is given just when the shown
  // number changes. The test has to come before _shownCoins is overwritten.
  if (engine::Text* total = _numCoinsTotal.Get(); total != nullptr && shown != _shownCoins)
    GameFeel::CoinCounted(total->Object());
  _shownCoins = shown;
  SetText(_numCoinsTotal, std::to_string(_shownCoins));
  _coinsT += engine::Time::Delta();
}

}  // namespace Script
