#include "rules/machine/Plank.h"

#include <algorithm>

#include "engine/Time.h"
#include "engine/content/ComponentFields.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "rules/field/SpawnTemplates.h"
#include "rules/field/Worksite.h"
#include "rules/framework/Easing.h"

using engine::Vec3;

namespace {

// The field a plank stands in: the nearest one among its parents.
Worksite* EnclosingWorksite(engine::Transform& transform) {
  for (engine::Transform* at = transform.Parent(); at != nullptr; at = at->Parent())
    if (Worksite* worksite = at->Object().GetComponent<Worksite>()) return worksite;
  return nullptr;
}

}  // namespace

void Plank::Awake() {
  level = 0;
  _t = 2.0f;
  if (auto* renderer = Object().GetComponent<engine::MeshRenderer>()) _bounds = renderer->WorldBounds();
  // A plank placed in a level's template, or laid with a piece of its road, belongs to
  // that field without being handed over.
  if (Worksite* worksite = EnclosingWorksite(GetTransform())) SetWorksite(*worksite);
}

void Plank::SetWorksite(Worksite& worksite) {
  _worksite = &worksite;
  _blockSize = worksite.BlockSize();
}

void Plank::PutDown() {
  if (!_worksite) {
    if (Worksite* worksite = EnclosingWorksite(GetTransform())) SetWorksite(*worksite);
  }
  // A plank made with its level's template is created before the road is laid, when the
  // cell size is not known yet: the fall takes the field's size as it is now.
  if (const Worksite* worksite = _worksite.Get()) _blockSize = worksite->BlockSize();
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
