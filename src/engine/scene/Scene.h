#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/SleepList.h"
#include "engine/scene/SlotSqueeze.h"

namespace engine {

class FrameClock;

// Owns every scene object and calls the behaviours at the frame loop's phases.
//
// Destruction is deferred: Destroy marks an object and its subtree, which from then
// on get no Start, Update or routine resumption and are skipped by searches; they are
// deleted at the end of the frame (FlushDestroyed), after the end-of-frame routines.
// Handles to them read as empty from that point. Objects whose components all delete
// quietly (plain looks: the road's thousands of pieces) leave the scene there too, but
// their memory is freed over the next frames, a bounded number a frame.
class Scene {
 public:
  explicit Scene(FrameClock& clock);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
  void Destroy(SceneObject& object);
  // Deletes everything now (app shutdown, test teardown).
  void Clear();

  // While a scope is open, components attached to new objects are not woken; closing
  // it wakes every object built inside it, so a template copy is whole before its
  // first Awake runs.
  class ConstructionScope {
   public:
    explicit ConstructionScope(Scene& scene) : scene_(scene) { ++scene_.constructionDepth_; }
    ~ConstructionScope();
    ConstructionScope(const ConstructionScope&) = delete;
    ConstructionScope& operator=(const ConstructionScope&) = delete;

   private:
    Scene& scene_;
  };

  // Active objects (in hierarchy, not being destroyed), in creation order.
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
      if (!object || !object->ActiveInHierarchy() || object->IsBeingDestroyed()) continue;
      for (const auto& component : object->Components())
        if (auto* t = dynamic_cast<T*>(component.get())) found.push_back(t);
    }
    return found;
  }
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& object : objects_) {
      if (!object || !object->ActiveInHierarchy() || object->IsBeingDestroyed()) continue;
      if (T* t = object->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // First live object with this name, active or not.
  SceneObject* Find(std::string_view name) const;
  std::size_t ObjectCount() const { return liveObjects_; }
  // Destroyed objects whose memory is still to be freed over the next frames.
  std::size_t LateDeletesLeft() const { return lateDeletes_.size() - lateDeleted_; }
  // How many of them a frame frees at most; none in a frame that made this many objects
  // or more (a level's build), which has work enough.
  static constexpr std::size_t kLateDeletesPerFrame = 768;
  static constexpr std::size_t kBusyFrameObjects = 256;

  void StartRoutine(const Tracked& owner, FrameRoutine routine);
  RoutineScheduler& Routines() { return routines_; }

  // Frame phases, called in order by Engine::RunFrame.
  void RunStarts();
  void RunUpdates();
  void ResumeTimeWaits();
  void ResumeEndOfFrame();
  void FlushDestroyed();

  void SendApplicationPause(bool paused);
  void SendApplicationQuit();
  // Calls fn(behaviour) for every live behaviour whose object is active.
  template <class Fn>
  void ForEachActiveBehaviour(Fn&& fn) {
    for (std::size_t i = 0; i < behaviours_.size(); ++i) {
      Behaviour* b = behaviours_[i];
      if (b != nullptr && b->IsActiveAndEnabled()) fn(*b);
    }
  }

 private:
  friend class SceneObject;
  friend class Behaviour;

  void OnAttached(Component& component);
  void Wake(SceneObject& root);
  // Inside a construction scope: remember to wake this object when the scope closes.
  void QueueWake(SceneObject& object);
  void DeleteTree(SceneObject& root);
  // Deletes up to `most` of the objects left to delete late, oldest first.
  void DeleteLate(std::size_t most);
  // Squeezes the emptied slots out of the lists of objects and behaviours, at most
  // `moves` items moved in each: kSqueezeMovesPerFrame at a frame's end.
  void Compact(std::size_t moves);
  static constexpr std::size_t kSqueezeMovesPerFrame = 256;
  static constexpr std::size_t kSqueezeVisitsPerFrame = 4096;

  FrameClock& clock_;
  std::vector<std::unique_ptr<SceneObject>> objects_;
  std::size_t liveObjects_ = 0;
  std::vector<Behaviour*> behaviours_;
  // The behaviours RunUpdates calls: those with an Update of their own, awake.
  SleepList<Behaviour> updaters_;
  std::vector<Behaviour*> unstarted_;
  std::vector<Ref<SceneObject>> destroyQueue_;
  RoutineScheduler routines_;
  int constructionDepth_ = 0;
  std::vector<Ref<SceneObject>> pendingWake_;
  // Slots of destroyed objects and behaviours not yet squeezed out of their lists.
  std::size_t deadObjectSlots_ = 0;
  std::size_t deadBehaviourSlots_ = 0;
  SlotSqueeze objectSqueeze_, behaviourSqueeze_;
  // Destroyed objects whose components all delete quietly, children before parents:
  // gone from the scene and their handles empty, their memory freed a few hundred a
  // frame from the next frame on, so a level's teardown is not one frame's work.
  std::vector<std::unique_ptr<SceneObject>> lateDeletes_;
  std::size_t lateDeleted_ = 0;            // how many of lateDeletes_ are deleted already
  std::vector<SceneObject*> deleteOrder_;  // DeleteTree's list, kept for its room
  std::size_t createdThisFrame_ = 0;
};

}  // namespace engine
