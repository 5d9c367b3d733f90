#include "rules/machine/Plank.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "rules/field/SpawnTemplates.h"
#include "rules/field/Worksite.h"
#include "rules/framework/Easing.h"

using engine::Vec3;

void Plank::Awake() {
  level = 0;
  _t = 2.0f;
  if (auto* renderer = Object().GetComponent<engine::MeshRenderer>()) _bounds = renderer->WorldBounds();
}

void Plank::SetWorksite(Worksite& worksite) {
  _worksite = &worksite;
  _blockSize = worksite.BlockSize();
}

void Plank::PutDown() {
  const Vec3 p = GetTransform().Position();
  _srcPos = p + Vec3(0, 1, 0) * plankSpawnHeight;
  _targetPos =
      p - Vec3(0, 1, 0) * _blockSize.Size().y + Vec3(0, 1, 0) * _bounds.Size().y * static_cast<float>(level + 1);
  _t = 0.0f;
  const Worksite* worksite = _worksite.Get();
  if (engine::SceneObject* dust = worksite != nullptr ? worksite->Spawns().shortDustFx.Instantiate() : nullptr)
    dust->GetTransform().SetPosition(_srcPos);
}

void Plank::Update() {
  if (_t > 1.0f) return;
  GetTransform().SetPosition(_srcPos +
                             (_targetPos - _srcPos) * std::clamp(Tools::Easing::EaseOutQuart(_t), 0.0f, 1.0f));
  _t += engine::Time::Delta() * 5.0f;
}

void Plank::DescribeFields(engine::ComponentFields<Plank>& fields) {
  fields.Field("plankSpawnHeight", &Plank::plankSpawnHeight);
}
