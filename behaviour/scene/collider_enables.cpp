/*
 * Switches the colliders of two object lists, with one component tied to its own enabled state and
 * another that acts only when called. Both go through the same two helpers, which differ only in
 * the value given to the second list. Neither component keeps any record of earlier collider
 * states.
 */
#include "behaviour/scene/collider_enables.h"

#include "behaviour/common/collider_switch.h"
#include "engine/core/transform.h"
#include "engine/physics/collider.h"

namespace exhibit {

namespace {

// Entries that no longer resolve to an object are skipped.
void setColliders(const ObjectGroup& group, bool enabled) {
  for (const Ref<GameObject>& entry : group)
    if (GameObject* object = entry.get())
      setColliderEnabled(*object, enabled);
}

// An object in both lists ends disabled.
void enableThenDisable(const ObjectGroup& colenble, const ObjectGroup& coldisable) {
  setColliders(colenble, true);
  setColliders(coldisable, false);
}

// This is not an undo: a collider that was already off before the switch also ends enabled.
void enableBoth(const ObjectGroup& colenble, const ObjectGroup& coldisable) {
  setColliders(colenble, true);
  setColliders(coldisable, true);
}

}  // namespace

// Runs on each enabling, so collider changes made to the listed objects in between are
// overwritten.
void Colliderenables::onEnable() { ColliderEnable(); }

void Colliderenables::onDisable() { ColliderDisables(); }

void Colliderenables::ColliderEnable() { enableThenDisable(colenble, coldisable); }

void Colliderenables::ColliderDisables() { enableBoth(colenble, coldisable); }

void Colliderenables::describe(TypeBuilder<Colliderenables>& t) {
  t.name("Colliderenables")
      .base<Component>()
      .field<&Colliderenables::colenble>("colenble")
          .about("(collider enable) objects whose colliders are switched on")
      .field<&Colliderenables::coldisable>("coldisable")
          .about("(collider disable) objects whose colliders are switched off")
      .op<&Colliderenables::ColliderEnable>("ColliderEnable")
      .op<&Colliderenables::ColliderDisables>("ColliderDisables");
}

// The move does not depend on the lists: it happens even when both are empty, and is skipped only
// when objpos resolves to nothing.
void KvColliderenables::ColliderEnable() {
  enableThenDisable(colenble, coldisable);
  if (GameObject* object = objpos.get()) object->transform().localPosition = pos;
}

// Leaves objpos where ColliderEnable put it, as its earlier position is not stored.
void KvColliderenables::ColliderDisables() { enableBoth(colenble, coldisable); }

void KvColliderenables::describe(TypeBuilder<KvColliderenables>& t) {
  t.name("KV_Colliderenables")
      .base<Component>()
      .field<&KvColliderenables::colenble>("colenble")
          .about("(collider enable) objects whose colliders are switched on")
      .field<&KvColliderenables::coldisable>("coldisable")
          .about("(collider disable) objects whose colliders are switched off")
      .field<&KvColliderenables::pos>("pos")
          .about("the local position objpos is moved to")
      .field<&KvColliderenables::objpos>("objpos")
          .about("the object moved to pos")
      .op<&KvColliderenables::ColliderEnable>("ColliderEnable")
      .op<&KvColliderenables::ColliderDisables>("ColliderDisables");
}

}  // namespace exhibit
