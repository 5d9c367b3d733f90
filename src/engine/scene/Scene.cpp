#include "engine/scene/Scene.h"

#include <algorithm>

#include "engine/time/FrameClock.h"

namespace engine {

Scene::Scene(FrameClock& clock) : clock_(clock) {}

Scene::~Scene() { Clear(); }

// Only the objects touched inside the scope are woken, so building a copy costs the size
// of the copy, not of the scene (the road lays thousands of copies).
Scene::ConstructionScope::~ConstructionScope() {
  if (--scene_.constructionDepth_ > 0) return;
  // The list goes back to the scene when it is done with, keeping its room: the road
  // lays thousands of copies, and a fresh list cost each an allocation or more. An
  // Awake that builds a copy of its own meanwhile gets a list of its own.
  std::vector<Ref<SceneObject>> pending;
  pending.swap(scene_.pendingWake_);
  for (const Ref<SceneObject>& object : pending)
    if (SceneObject* o = object.Get()) scene_.Wake(*o);
  pending.clear();
  if (scene_.pendingWake_.empty() && scene_.pendingWake_.capacity() < pending.capacity())
    scene_.pendingWake_.swap(pending);
}

SceneObject& Scene::CreateObject(std::string name, Transform* parent) {
  auto object = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& ref = *object;
  ref.slot_ = objects_.size();
  objects_.push_back(std::move(object));
  ++liveObjects_;
  ++createdThisFrame_;
  if (parent != nullptr) ref.GetTransform().SetParent(parent, false);
  return ref;
}

void Scene::OnAttached(Component& component) {
  if (auto* behaviour = component.AsBehaviour()) {
    behaviour->behaviourSlot_ = behaviours_.size();
    behaviours_.push_back(behaviour);
    unstarted_.push_back(behaviour);
    if (behaviour->hasUpdate_) updaters_.Add(*behaviour, behaviour->updateSlot_);
  }
  if (constructionDepth_ > 0) {
    QueueWake(component.Object());
  } else if (component.Object().ActiveInHierarchy()) {
    component.awakened_ = true;
    component.Awake();
  }
}

void Scene::QueueWake(SceneObject& object) {
  if (pendingWake_.empty() || pendingWake_.back().Get() != &object) pendingWake_.emplace_back(&object);
}

// Wakes the components below root that are active in the hierarchy and not awake yet.
// Awake may add components or objects; indices are re-read on every step.
void Scene::Wake(SceneObject& root) {
  if (constructionDepth_ > 0) {
    QueueWake(root);
    return;
  }
  if (!root.ActiveInHierarchy() || root.IsBeingDestroyed()) return;
  Ref<SceneObject> alive(&root);
  for (std::size_t i = 0; alive && i < root.components_.size(); ++i) {
    Component& component = *root.components_[i];
    if (component.awakened_) continue;
    component.awakened_ = true;
    component.Awake();
  }
  for (std::size_t i = 0; alive && i < root.GetTransform().ChildCount(); ++i)
    Wake(root.GetTransform().Child(i)->Object());
}

SceneObject* Scene::Find(std::string_view name) const {
  for (const auto& object : objects_)
    if (object && !object->IsBeingDestroyed() && object->Name() == name) return object.get();
  return nullptr;
}

void Scene::StartRoutine(const Tracked& owner, FrameRoutine routine) {
  routines_.Start(owner, std::move(routine), clock_.Now(), clock_.Frame());
}

void Scene::Destroy(SceneObject& object) {
  if (object.beingDestroyed_) return;
  std::vector<SceneObject*> stack{&object};
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    o->beingDestroyed_ = true;
    o->GetTransform().ReportChange();  // the renderer grid stops drawing it now
    for (Transform* child : o->GetTransform().Children()) stack.push_back(&child->Object());
  }
  destroyQueue_.emplace_back(&object);
}

void Scene::RunStarts() {
  std::vector<Behaviour*> pending;
  pending.swap(unstarted_);
  for (Behaviour* behaviour : pending) {
    if (behaviour->Object().IsBeingDestroyed()) continue;
    if (!behaviour->awakened_ || !behaviour->IsActiveAndEnabled()) {
      unstarted_.push_back(behaviour);
      continue;
    }
    behaviour->started_ = true;
    behaviour->Start();
  }
}

void Scene::RunUpdates() {
  // Behaviours attached during the walk have not started; the walk passes them over.
  updaters_.Walk([](Behaviour& behaviour) {
    if (behaviour.started_ && behaviour.IsActiveAndEnabled()) behaviour.Update();
  });
}

void Scene::ResumeTimeWaits() { routines_.ResumeTimeWaits(clock_.Now(), clock_.Frame()); }

void Scene::ResumeEndOfFrame() { routines_.ResumeEndOfFrame(clock_.Now(), clock_.Frame()); }

void Scene::FlushDestroyed() {
  // What earlier frames left to delete late, before this frame's own.
  if (createdThisFrame_ < kBusyFrameObjects) DeleteLate(kLateDeletesPerFrame);
  createdThisFrame_ = 0;
  // OnDestroy may destroy more objects; they go in the same flush.
  while (!destroyQueue_.empty()) {
    std::vector<Ref<SceneObject>> roots;
    roots.swap(destroyQueue_);
    for (Ref<SceneObject>& root : roots)
      if (SceneObject* object = root.Get()) DeleteTree(*object);
  }
  Compact(kSqueezeMovesPerFrame);
  routines_.DropDeadOwners();
}

void Scene::DeleteTree(SceneObject& root) {
  // Parents before children, in a list that keeps its room from one teardown to the
  // next (a level's is thousands long); a tree deleted meanwhile gets one of its own.
  std::vector<SceneObject*> order;
  order.swap(deleteOrder_);
  order.clear();
  order.push_back(&root);
  for (std::size_t i = 0; i < order.size(); ++i)
    for (Transform* child : order[i]->GetTransform().Children()) order.push_back(&child->Object());

  root.GetTransform().SetParent(nullptr, false);
  // A level's teardown visits thousands of objects made long before, which no cache
  // holds, each after the other: asked for a few steps ahead (the object, then its list
  // of components, then the components), they arrive while the ones before are
  // visited instead of one miss after another. The asks are written out in each walk:
  // GCC 12 drops a prefetch inside a function it finds has no effects.
  const std::size_t n = order.size();
  constexpr std::size_t kObjectAhead = 12, kListAhead = 8, kComponentAhead = 4;
  for (std::size_t k = 0; k < n; ++k) {
    if (k + kObjectAhead < n) {
      const auto* bytes = reinterpret_cast<const char*>(order[k + kObjectAhead]);
      for (std::size_t line = 0; line < sizeof(SceneObject); line += 64) __builtin_prefetch(bytes + line);
    }
    if (k + kListAhead < n) __builtin_prefetch(order[k + kListAhead]->components_.data());
    if (k + kComponentAhead < n)
      for (const auto& component : order[k + kComponentAhead]->components_) __builtin_prefetch(component.get());
    SceneObject* object = order[k];
    object->beingDestroyed_ = true;
    for (std::size_t i = 0; i < object->components_.size(); ++i) {
      Component& component = *object->components_[i];
      if (component.awakened_) component.OnDestroy();
    }
  }
  // Children are deleted before their parents.
  for (std::size_t k = n; k-- > 0;) {
    if (k >= kObjectAhead) {
      const auto* bytes = reinterpret_cast<const char*>(order[k - kObjectAhead]);
      for (std::size_t line = 0; line < sizeof(SceneObject); line += 64) __builtin_prefetch(bytes + line);
    }
    if (k >= kListAhead) __builtin_prefetch(order[k - kListAhead]->components_.data());
    if (k >= kComponentAhead)
      for (const auto& component : order[k - kComponentAhead]->components_) __builtin_prefetch(component.get());
    SceneObject* object = order[k];
    for (const auto& component : object->components_) {
      if (auto* behaviour = component->AsBehaviour()) {
        behaviours_[behaviour->behaviourSlot_] = nullptr;
        updaters_.Remove(*behaviour, behaviour->updateSlot_);
        ++deadBehaviourSlots_;
        if (!behaviour->started_) std::erase(unstarted_, behaviour);
      }
    }
    std::unique_ptr<SceneObject> owned = std::move(objects_[object->slot_]);
    --liveObjects_;
    ++deadObjectSlots_;
    if (owned->DeletesQuietly()) {
      owned->EmptyAllHandles();
      lateDeletes_.push_back(std::move(owned));
    } else {
      owned.reset();
    }
  }
  if (deleteOrder_.capacity() < order.capacity()) deleteOrder_.swap(order);
}

void Scene::DeleteLate(std::size_t most) {
  const std::size_t end = std::min(lateDeletes_.size(), lateDeleted_ + most);
  for (; lateDeleted_ < end; ++lateDeleted_) lateDeletes_[lateDeleted_].reset();
  if (lateDeleted_ == lateDeletes_.size()) {
    lateDeletes_.clear();
    lateDeleted_ = 0;
  }
}

// Squeezing moves every live object after the first dead one: started only once the
// dead are as many as the living, so a frame that destroys one food in a long level
// costs that food, not the level, and then done a few hundred a frame.
void Scene::Compact(std::size_t moves) {
  if (!objectSqueeze_.Running() && deadObjectSlots_ * 2 > objects_.size()) objectSqueeze_.Start();
  if (!behaviourSqueeze_.Running() && deadBehaviourSlots_ * 2 > behaviours_.size()) behaviourSqueeze_.Start();
  const std::size_t visits = std::max(moves, kSqueezeVisitsPerFrame);
  objectSqueeze_.Step(objects_, deadObjectSlots_, moves, visits,
                      [](SceneObject& object, std::size_t slot) { object.slot_ = slot; });
  behaviourSqueeze_.Step(behaviours_, deadBehaviourSlots_, moves, visits,
                         [](Behaviour& behaviour, std::size_t slot) { behaviour.behaviourSlot_ = slot; });
}

void Scene::SendApplicationPause(bool paused) {
  ForEachActiveBehaviour([paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Scene::SendApplicationQuit() {
  ForEachActiveBehaviour([](Behaviour& b) { b.OnApplicationQuit(); });
}

void Scene::Clear() {
  routines_.Clear();
  for (auto& object : objects_)
    if (object && object->GetTransform().Parent() == nullptr) Destroy(*object);
  FlushDestroyed();
  DeleteLate(lateDeletes_.size());
  Compact(objects_.size() + behaviours_.size());
  routines_.Clear();
}

}  // namespace engine
