/*
 * Sorts a scene's collider objects into pieces that can be dragged and places to drop them on, and
 * finds the screen points for a drag between the two. dragTargets walks the colliders, asks
 * isDragPiece about each object and gives it an index, a generation and a name; dragPath later
 * takes two such objects and projects them through the main camera. No state is kept between
 * calls: what counts as a piece is read afresh from components and state machines, so an earlier
 * answer can be out of date once the scene has run on.
 */
#include "player/web/drag_targets.h"

#include <algorithm>
#include <vector>

#include "behaviour/fsm/kv_drag_and_drop.h"
#include "behaviour/fsm/kv_fsm_event_forwarder.h"
#include "behaviour/learning/drag_and_assemble.h"
#include "behaviour/localization/localization_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/fsm/state_machine.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast.h"
#include "engine/render/camera.h"
#include "engine/ui/accessible_name.h"
#include "engine/ui/ui_button.h"
#include "engine/widgets/widget_label.h"
#include "player/tools/screen_point.h"

namespace exhibit::web {

namespace {

// Looks up the state the event would lead to from the current one, without sending the event. A
// negative state means it leads nowhere, and has to be ruled out before the state is used to fetch
// actions.
bool carries(const StateMachine& machine, const std::optional<std::string>& event) {
  if (!event || !machine.isActiveAndEnabled()) return false;
  const int state = machine.stateFor(*event);
  if (state < 0) return false;
  const auto& actions = machine.actions(state);
  return std::any_of(actions.begin(), actions.end(),
                     [](const auto& a) { return dynamic_cast<const KV_DragAndDrop*>(a.get()) != nullptr; });
}

// A machine that carries its object in some state: its object is a piece,
// whether or not it can be picked up now.
bool carriesEver(const GameObject& object) {
  const auto* f = object.getComponent<KVFsmEventForwarder>();
  // The forwarder's own machine comes before one on the object, the same order as in isDragPiece,
  // so both judge the same machine. Enabled flags are not asked for here: a switched-off draggable
  // still counts.
  const StateMachine* machine = f ? f->m_Fsm.get() : nullptr;
  if (!machine) machine = object.getComponent<StateMachine>();
  if (!machine) return false;
  for (int s = 0; s < machine->stateCount(); ++s)
    for (const auto& a : machine->actions(s))
      if (dynamic_cast<const KV_DragAndDrop*>(a.get())) return true;
  return false;
}

Collider* enabledCollider(GameObject& object) {
  Collider* c = object.getComponent<Collider>();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

Json entry(Scene& scene, GameObject& object) {
  const Handle h = object.handle();
  return Json{{"id", h.index}, {"gen", h.generation}, {"name", accessibleName(scene, object)}};
}

}  // namespace

std::string accessibleName(Scene& scene, GameObject& object) {
  if (const auto* name = object.getComponent<AccessibleName>()) {
    // An empty key, no manager, no entry or an empty translation all fall through to the plain
    // text below.
    if (LocalizationManager* m = name->key.empty() ? nullptr : LocalizationManager::Instance(scene))
      if (auto it = m->localizationText.find(name->key); it != m->localizationText.end() && !it->second.empty())
        return it->second;
    if (!name->text.empty()) return name->text;
  }
  if (const auto* w = object.getComponent<WidgetLabel>(); w && w->isActiveAndEnabled() && w->text && !w->text->empty())
    return *w->text;
  return object.name;
}

bool isDragPiece(GameObject& object) {
  if (!object.activeInHierarchy() || !enabledCollider(object)) return false;
  if (const auto* d = object.getComponent<DragAndAssemble>(); d && d->isActiveAndEnabled()) return true;
  const auto* f = object.getComponent<KVFsmEventForwarder>();
  if (!f || !f->isActiveAndEnabled()) return false;
  const StateMachine* machine = f->m_Fsm.get();
  if (!machine) machine = object.getComponent<StateMachine>();
  // Either event may start the carrying, so both are tried; an unset one counts as no.
  return machine && (carries(*machine, f->PointerDownEventName) || carries(*machine, f->m_BeginPointerDrag));
}

Json dragTargets(Scene& scene) {
  Json pieces = Json::array(), places = Json::array();
  std::vector<GameObject*> candidates;
  bool any = false;
  for (Collider* collider : scene.findAll<Collider>()) {
    GameObject& object = collider->gameObject();
    if (!collider->isActiveAndEnabled() || object.name.empty()) continue;
    // An object with several colliders comes up once for each, so it is kept by address only the
    // first time.
    if (std::find(candidates.begin(), candidates.end(), &object) != candidates.end()) continue;
    candidates.push_back(&object);
    any = any || isDragPiece(object);
  }
  // Places are listed only if some piece exists, which is known only after the whole first walk;
  // hence the second loop.
  if (any) {
    std::vector<std::string> pieceNames, placeNames;
    for (GameObject* object : candidates) {
      const bool piece = isDragPiece(*object);
      // Another piece, a draggable that waits for its turn, or a button is
      // not where a piece goes.
      if (!piece && (object->getComponent<UiButton>() || object->getComponent<DragAndAssemble>() ||
                     (object->getComponent<KVFsmEventForwarder>() && carriesEver(*object))))
        continue;
      // Names are held apart per list: two pieces and one place all called "Leaf" give one piece
      // and one place.
      std::vector<std::string>& names = piece ? pieceNames : placeNames;
      if (std::find(names.begin(), names.end(), object->name) != names.end()) continue;
      names.push_back(object->name);
      (piece ? pieces : places).push_back(entry(scene, *object));
    }
  }
  return Json{{"pieces", std::move(pieces)}, {"places", std::move(places)}};
}

bool dragPath(Scene& scene, GameObject& piece, GameObject& place, glm::vec2& from, glm::vec2& to) {
  std::string why;
  if (!screenPointOf(scene, piece, from, why) || !screenPointOf(scene, place, to, why)) return false;
  const Camera* camera = Camera::main(scene);
  Collider* target = enabledCollider(place);
  if (!camera || !target) return true;
  std::vector<RaycastHit> hits;
  // The drop ray meets the place first, the lifted piece (its collider off) aside.
  const auto meets = [&](glm::vec2 p) {
    raycastAll(scene, camera->screenPointToRay(p), hits);
    for (const RaycastHit& hit : hits) {
      // The first usable hit decides, which relies on the hits coming nearest first.
      const Collider* c = hit.collider.get();
      if (!c || &c->gameObject() == &piece) continue;
      return c == target;
    }
    return false;
  };
  if (meets(to)) return true;
  glm::vec3 lo, hi;
  target->worldBounds(lo, hi);
  // Starts inside out, so the first corner sets both bounds.
  glm::vec2 smin(1e30f), smax(-1e30f);
  for (int i = 0; i < 8; ++i) {
    // The bits of i choose the corner: 5 is binary 101, giving hi.x, lo.y, hi.z.
    const glm::vec3 corner((i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z);
    const glm::vec3 s = camera->worldToScreen(corner);
    // A corner level with or behind the camera has no usable screen position, so the place's own
    // point stands.
    if (s.z <= 0.0f) return true;
    smin = glm::min(smin, glm::vec2(s));
    smax = glm::max(smax, glm::vec2(s));
  }
  constexpr int kGrid = 7;
  for (int j = 0; j < kGrid; ++j)
    for (int i = 0; i < kGrid; ++i) {
      // Samples cell centres, keeping off the box's edges: i = 0 lies 0.5 / 7, about 0.07, of the
      // way across, and i = 6 about 0.93.
      const glm::vec2 p = smin + (smax - smin) * glm::vec2((i + 0.5f) / kGrid, (j + 0.5f) / kGrid);
      if (meets(p)) {
        to = p;
        return true;
      }
    }
  return true;
}

}  // namespace exhibit::web
