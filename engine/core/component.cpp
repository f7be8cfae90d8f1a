/*
 * Holds the parts of Component that need its object and scene: the enabled switch, the
 * pending-destroy test and routines, which are handed to the scene's scheduler. Most of it follows
 * gameObject_ without a check, so the component must already be on an object.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/type_builder.h"

namespace exhibit {

Transform& Component::transform() const { return gameObject_->transform(); }
Scene& Component::scene() const { return gameObject_->scene(); }

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is stored first so that the scene sees the new value.
  gameObject_->scene().componentEnabledChanged(*this);
}

bool Component::destroyPending() const {
  if (destroyQueued_) return true;
  // Destroying an object takes its descendants along, so one marked ancestor is enough.
  for (const GameObject* o = gameObject_; o; o = o->parent())
    if (o->destroyPending()) return true;
  return false;
}

void Component::startRoutine(Routine routine) {
  // A routine needs an active object to run on, as in scene data calls on an
  // inactive object: it is dropped without running.
  if (!gameObject_->activeInHierarchy()) return;
  scene().scheduler().start(this, std::move(routine));
}

void Component::stopAllRoutines() { scene().scheduler().stopAll(this); }

namespace detail {
void startRoutineOn(void* component, Routine routine) {
  // A cast from void* adjusts nothing, so callers must pass the address of the Component itself.
  static_cast<Component*>(component)->startRoutine(std::move(routine));
}
}  // namespace detail

void Component::describe(TypeBuilder<Component>& t) {
  t.name("engine.Component").abstract().property(
      "enabled", [](const Component& c) { return Json(c.enabled()); },
      [](Component& c, const Json& v, ValueIo& io) {
        if (!v.is_boolean()) {
          io.error("expected a bool");
          return false;
        }
        c.setEnabled(v.get<bool>());
        return true;
      },
      true)
      .about("false switches the component off (no frame hooks run), true (the default) on");
}

}  // namespace exhibit
