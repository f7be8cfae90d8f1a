#pragma once
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace exhibit {

class GameObject;
class Transform;
class Scene;
template <class C>
class TypeBuilder;

// Base of every component. Hooks are called by the scene in the frame order
// documented in docs/architecture.md; a class overrides the ones it needs.
class Component : public Object {
 public:
  GameObject& gameObject() const { return *gameObject_; }
  bool hasGameObject() const { return gameObject_ != nullptr; }
  Transform& transform() const;
  Scene& scene() const;

  bool enabled() const { return enabled_; }
  // Runs onEnable / onDisable when the effective state changes.
  void setEnabled(bool enabled);
  // Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const { return enabledState_; }
  // Destroy was asked for this component or its object or an ancestor; it
  // still reads as alive until the scene's next safe point.
  bool destroyPending() const;

  // Starts a routine owned by this component; it runs to its first wait now.
  void startRoutine(Routine routine);
  void stopAllRoutines();

  // Lifecycle hooks.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void start() {}
  virtual void update() {}
  virtual void lateUpdate() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  virtual void onApplicationQuit() {}

  static void describe(TypeBuilder<Component>& t);

 private:
  friend class GameObject;
  friend class Scene;
  friend class Scheduler;
  GameObject* gameObject_ = nullptr;
  int routineHead_ = -1;  // the first of its routines in the scheduler, -1: none
  // One byte of flags: a component is 40 bytes, not 48.
  bool enabled_ : 1 = true;
  bool enabledState_ : 1 = false;  // onEnable has run without a matching onDisable
  bool awoken_ : 1 = false;
  bool started_ : 1 = false;
  bool startQueued_ : 1 = false;
  bool destroyQueued_ : 1 = false;
};

}  // namespace exhibit
