/*
 * Ties the names that content files write to C++ component types. GameContent's constructor calls
 * it once on its own registry, before any file is added, so the library can find the types when it
 * builds. The name is a plain string beside the type: renaming a class leaves content files as
 * they are, while changing the string breaks files that still write the old one. A new component
 * needs its header included above and a line in the function below.
 */
#include "game/RegisterComponents.h"

#include "engine/animation/Animator.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Joint.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Sky.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TextureScroll.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaPadding.h"
#include "engine/ui/Text.h"
#include "rules/camera/BillBoardHelper.h"
#include "rules/camera/CameaPosition.h"
#include "rules/camera/CameraMan.h"
#include "rules/camera/CameraShake.h"
#include "rules/camera/DustCloud.h"
#include "rules/camera/PopUp.h"
#include "rules/camera/SelfDestructible.h"
#include "rules/camera/UVOffset.h"
#include "rules/camera/UVOffsetDrive.h"
#include "rules/feel/FillStreak.h"
#include "rules/field/Burger.h"
#include "rules/field/Car.h"
#include "rules/field/Field.h"
#include "rules/field/RoadBlock.h"
#include "rules/field/SpawnTemplates.h"
#include "rules/integrations/ThirdPartyIntegrations.h"
#include "rules/joystick/InputManager.h"
#include "rules/joystick/JoystickWidget.h"
#include "rules/level/BigCounter.h"
#include "rules/level/Level.h"
#include "rules/level/LevelCover.h"
#include "rules/level/MuteToggle.h"
#include "rules/level/RunHud.h"
#include "rules/level/StoreButton.h"
#include "rules/level/UI.h"
#include "rules/machine/Blob.h"
#include "rules/machine/Caret.h"
#include "rules/machine/DropperLooks.h"
#include "rules/machine/Hero.h"
#include "rules/machine/HumanIK.h"
#include "rules/machine/Machine.h"
#include "rules/machine/Plank.h"
#include "rules/sound/MusicLoop.h"
#include "rules/sound/SoundBank.h"

namespace game {

// One line per type, under its subsystem; the name is what content files write.
void RegisterComponents(engine::ComponentRegistry& registry) {
  // Engine
  registry.Register<engine::MeshRenderer>("MeshRenderer");
  registry.Register<engine::Camera>("Camera");
  registry.Register<engine::Sky>("Sky");
  // Which colliders may touch is not settled by their type but by their layer, see
  // GameLayers::Configure.
  registry.Register<engine::BoxCollider>("BoxCollider");
  registry.Register<engine::SphereCollider>("SphereCollider");
  registry.Register<engine::CapsuleCollider>("CapsuleCollider");
  registry.Register<engine::RigidBody>("RigidBody");
  registry.Register<engine::Joint>("Joint");
  registry.Register<engine::SkinnedMeshRenderer>("SkinnedMeshRenderer");
  // The overlay types of engine/ui start here and run through Button.
  registry.Register<engine::Canvas>("Canvas");
  registry.Register<engine::RectTransform>("RectTransform");
  registry.Register<engine::Image>("Image");
  // The base class Graphic has no line of its own: content names the concrete type, and
  // Text::DescribeFields brings in the shared fields through DescribeGraphicFields.
  registry.Register<engine::Text>("Text");
  registry.Register<engine::SafeAreaPadding>("SafeAreaPadding");
  registry.Register<engine::Button>("Button");
  // A separate type from Text above: it comes from engine/render, not from the overlay, and
  // content must pick the right name.
  registry.Register<engine::TextMesh>("TextMesh");
  registry.Register<engine::Animator>("Animator");
  registry.Register<engine::ParticleSystem>("ParticleSystem");
  registry.Register<engine::TextureScroll>("TextureScroll");

  // Level flow and screens
  registry.Register<Level>("Level");
  // The namespace is not part of the name: content writes UI, not Script::UI. The same goes for
  // BigCounter below.
  registry.Register<Script::UI>("UI");
  registry.Register<Script::BigCounter>("BigCounter");

  // Road field
  registry.Register<Field>("Field");
  registry.Register<RoadBlock>("RoadBlock");
  registry.Register<Burger>("Burger");
  registry.Register<Car>("Car");
  registry.Register<SpawnTemplates>("SpawnTemplates");

  // Machine and hero
  registry.Register<Machine>("Machine");
  registry.Register<Caret>("Caret");
  registry.Register<DropperLooks>("DropperLooks");
  registry.Register<Blob>("Blob");
  registry.Register<Plank>("Plank");
  registry.Register<Hero>("Hero");
  registry.Register<HumanIK>("HumanIK");

  // Touch input
  registry.Register<InputManager>("InputManager");
  registry.Register<JoystickWidget>("JoystickWidget");

  // Camera and effects
  registry.Register<CameraMan>("CameraMan");
  // Spelled as the class is; content has to write it letter for letter the same.
  registry.Register<CameaPosition>("CameaPosition");
  registry.Register<SelfDestructible>("SelfDestructible");
  registry.Register<DustCloud>("DustCloud");
  registry.Register<PopUp>("PopUp");
  registry.Register<UVOffset>("UVOffset");
  registry.Register<UVOffsetDrive>("UVOffsetDrive");
  registry.Register<BillBoardHelper>("BillBoardHelper");

  // Service start-up.
  registry.Register<Brenvik::ThirdPartyIntegrations>("ThirdPartyIntegrations");

  // Sound and game feel
  registry.Register<SoundBank>("SoundBank");
  // The group goes by purpose and not by folder: this header lies in rules/camera, while those of
  // MuteToggle, RunHud, LevelCover and StoreButton lie in rules/level.
  registry.Register<CameraShake>("CameraShake");
  registry.Register<MuteToggle>("MuteToggle");
  registry.Register<RunHud>("RunHud");
  registry.Register<LevelCover>("LevelCover");
  registry.Register<MusicLoop>("MusicLoop");
  registry.Register<FillStreak>("FillStreak");
  registry.Register<StoreButton>("StoreButton");
}

}  // namespace game
