#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Callback.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "rules/framework/Singleton.h"

namespace engine {
template <class T>
class ComponentFields;
class Canvas;
class SceneObject;
class Text;
class Transform;
}  // namespace engine

namespace Tools {
class Pauser;
}

namespace Script {

// The overlay screens: the start prompt on the first level, the results screen with
// its reward and animated coin total, the failure screen, and the tap that leaves
// them. Each screen that waits for a tap holds one pending callback, which that tap
// gives up.
//
// `_shownCoins` is the total the coin count shows now (`_Coins` would be a name C++
// reserves).
class UI final : public Tools::Singleton<UI> {
 public:
  static constexpr std::string_view kQualifiedName = "Script.UI";
  using Click = engine::Callback<>;

  // The overlay's root; the joystick is laid out on it.
  engine::Ref<engine::Canvas> Canvas;

  // At creation: no count running, nothing shown, tutorials hidden.
  void Awake() override;
  // The coin count.
  void Update() override;

  // The field's start-up: hides the end panel; on level index 0 shows the prompt and
  // keeps onClick for its tap, on later levels runs onClick before returning.
  void StartLevel(Click onClick);
  void HideTutorials();
  // A screen is waiting for its tap (the start prompt or an end screen).
  bool WaitsForTap() const { return _onClick.IsSet(); }
  // The end panel is up: from a results or failure screen until the next level's start.
  bool ShowsEndScreen() const;
  // The results screen: a reward of numCoins x mult, added to Level's coins and counted
  // up on screen; its block shows 2 s later; the first tap runs onClick. hits is unused.
  void ShowResults(int hits, int numCoins, int mult, Click onClick);
  // The failure screen: its block shows 2 s later; the first tap runs onClick.
  void ShowFail(Click onClick);
  // The line both end panels add under their own texts, of the level's current field:
  // "7 of 13 holes filled — more than half wins", with the burgers eaten when there
  // were any. Empty without a field.
  static std::string OutcomeLine();

  // BeginTouch listeners; both arguments are ignored.
  void TutorialClick(engine::Vec2 position, engine::Transform* hit);
  void OnEndLevelClick(engine::Vec2 position, engine::Transform* hit);

  static void DescribeFields(engine::ComponentFields<UI>& fields);

 private:
  // Puts the end panel up with neither block showing; a new panel each time.
  void ShowPanel();
  // Shows block 2 s from now, if the panel is still the one up now.
  void ShowBlockLater(engine::Ref<engine::SceneObject> UI::*block);
  // Takes out one registration of handler from BeginTouch, or adds one.
  void Listen(void (UI::*handler)(engine::Vec2, engine::Transform*), bool add);
  // Clears the pending callback, then runs what it held.
  void RunPending();

  engine::Ref<engine::SceneObject> _resultsBlock;
  engine::Ref<engine::SceneObject> _completeBlock;
  engine::Ref<engine::SceneObject> _failedBlock;
  engine::Ref<engine::Text> _levelCompleteText;
  engine::Ref<engine::Text> _numCoinsText;
  engine::Ref<engine::Text> _numCoinsCalcText;
  engine::Ref<engine::Text> _numCoinsTotal;
  engine::Ref<engine::Text> _outcomeText;
  engine::Ref<engine::SceneObject> _tutorial1;
  engine::Ref<engine::SceneObject> _tutorial2;
  std::int32_t _newCoins = 0;
  std::int32_t _shownCoins = 0;
  // Seconds since the count started; it runs while below 1.
  float _coinsT = 2.0f;
  std::int32_t _prevCoins = 0;
  Click _onClick;
  // Counts the end panels put up and taken down: a block due for an earlier panel (the
  // player tapped it away within 2 s) stays hidden on a later one.
  std::uint32_t _panelChanges = 0;
};

}  // namespace Script
