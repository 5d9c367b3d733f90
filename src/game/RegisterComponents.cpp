#include "game/RegisterComponents.h"

#include "audio/MuteToggle.h"
#include "audio/SoundBank.h"
#include "camera/BillBoardHelper.h"
#include "camera/CameaPosition.h"
#include "camera/CameraMan.h"
#include "camera/CameraShake.h"
#include "camera/DustCloud.h"
#include "camera/SelfDestructible.h"
#include "camera/UVOffset.h"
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
#include "engine/render/TextMesh.h"
#include "engine/render/TextureScroll.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "field/Burger.h"
#include "field/Car.h"
#include "field/Field.h"
#include "field/RoadBlock.h"
#include "field/SpawnTemplates.h"
#include "input/InputManager.h"
#include "input/JoystickWidget.h"
#include "level/BigCounter.h"
#include "level/Level.h"
#include "level/RunHud.h"
#include "level/UI.h"
#include "machine/Blob.h"
#include "machine/Caret.h"
#include "machine/Hero.h"
#include "machine/HumanIK.h"
#include "machine/Machine.h"
#include "machine/Plank.h"
#include "services/ThirdPartyIntegrations.h"

namespace game {

// One line per type, under its subsystem; the name is what content files write.
void RegisterComponents(engine::ComponentRegistry& registry) {
  // Engine
  registry.Register<engine::MeshRenderer>("MeshRenderer");
  registry.Register<engine::Camera>("Camera");
  registry.Register<engine::BoxCollider>("BoxCollider");
  registry.Register<engine::SphereCollider>("SphereCollider");
  registry.Register<engine::CapsuleCollider>("CapsuleCollider");
  registry.Register<engine::RigidBody>("RigidBody");
  registry.Register<engine::Joint>("Joint");
  registry.Register<engine::SkinnedMeshRenderer>("SkinnedMeshRenderer");
  registry.Register<engine::Canvas>("Canvas");
  registry.Register<engine::RectTransform>("RectTransform");
  registry.Register<engine::Image>("Image");
  registry.Register<engine::Text>("Text");
  registry.Register<engine::Button>("Button");
  registry.Register<engine::TextMesh>("TextMesh");
  registry.Register<engine::Animator>("Animator");
  registry.Register<engine::ParticleSystem>("ParticleSystem");
  registry.Register<engine::TextureScroll>("TextureScroll");

  // Level flow and screens
  registry.Register<Level>("Level");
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
  registry.Register<Blob>("Blob");
  registry.Register<Plank>("Plank");
  registry.Register<Hero>("Hero");
  registry.Register<HumanIK>("HumanIK");

  // Touch input
  registry.Register<InputManager>("InputManager");
  registry.Register<JoystickWidget>("JoystickWidget");

  // Camera and effects
  registry.Register<CameraMan>("CameraMan");
  registry.Register<CameaPosition>("CameaPosition");
  registry.Register<SelfDestructible>("SelfDestructible");
  registry.Register<DustCloud>("DustCloud");
  registry.Register<UVOffset>("UVOffset");
  registry.Register<BillBoardHelper>("BillBoardHelper");

  // Service start-up.
  registry.Register<Brenvik::ThirdPartyIntegrations>("ThirdPartyIntegrations");

  // Sound and game feel
  registry.Register<SoundBank>("SoundBank");
  registry.Register<CameraShake>("CameraShake");
  registry.Register<MuteToggle>("MuteToggle");
  registry.Register<RunHud>("RunHud");
}

}  // namespace game
