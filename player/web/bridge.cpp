// The C API of the web player: the page writes a module's files into the
// emscripten file system, loads the scene, feeds each frame's input, steps
// the scene and reads the frame's snapshot straight from wasm memory (see
// snapshot.h). Strings handed back stay valid until the next call that
// returns one. Nothing here runs per frame but step and the input setters.
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#else
// Built natively too, for the fuzz target that drives this API.
#include <chrono>
#define EMSCRIPTEN_KEEPALIVE
static double emscripten_get_now() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
// The same every time: a fuzz run replays.
static float emscripten_random() { return 0.5f; }
#endif

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "behaviour/behaviour_types.h"
#include "behaviour/learning/quiz_resume.h"
#include "engine/core/scene.h"
#include "player/tools/path_access.h"
#include "engine/data/json_document.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_slider.h"
#include "player/web/drag_targets.h"
#include "player/web/view_state.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/widgets/widget_label.h"
#include "player/web/snapshot.h"
#include "player/tools/input_ring.h"

namespace {

using namespace exhibit;

struct Player {
  std::unique_ptr<Scene> scene;
  std::string scenePath;
  web::Snapshot snapshot;
  std::string errors;
  std::string text;  // the last string handed back
  glm::ivec2 screen{0};  // the page's size once it gave one, kept across reloads
  Ref<Transform> camera;  // the main camera at load, and its pose then
  glm::vec3 cameraPosition{0.0f};
  glm::quat cameraRotation{1.0f, 0.0f, 0.0f, 0.0f};
  // Kept across loads and reloads, as a learner's results are.
  std::shared_ptr<LearningRecord> learning = std::make_shared<LearningRecord>();
};

// Never destroyed: its scene must not outlive the object table, which a
// static of its own would at the end of a native process (the fuzz target).
Player& player() {
  static Player* p = new Player();
  return *p;
}

Input* input() { return player().scene ? player().scene->service<Input>() : nullptr; }

TouchPhase phaseOf(int phase) {
  switch (phase) {
    case 0: return TouchPhase::Began;
    case 1: return TouchPhase::Moved;
    case 2: return TouchPhase::Stationary;
    case 3: return TouchPhase::Ended;
    default: return TouchPhase::Canceled;
  }
}

GameObject* objectOf(uint32_t index, uint32_t generation) {
  Object* o = ObjectTable::get().find(Handle{index, generation});
  return dynamic_cast<GameObject*>(o);
}

}  // namespace

// The loaded scene, for the recorder's calls (recording.cpp).
exhibit::Scene* exhibitScene() { return player().scene.get(); }

// The session recorder's input ring: empty (recording nothing) until
// recording.cpp sizes it; kept across reloads.
exhibit::InputRing& exhibitInputRing() {
  static auto* ring = new exhibit::InputRing();
  return *ring;
}

extern "C" {

// Loads the scene file at `path` (in the emscripten file system) as the
// platform "WebGLPlayer". Returns the number of problems; 0 means loaded.
EMSCRIPTEN_KEEPALIVE int exhibit_load(const char* path) {
  registerAllTypes();
  Player& p = player();
  p.scene.reset();
  p.scenePath = path;
  p.errors.clear();
  LoadOptions options;
  options.settings = Json{{"platform", "WebGLPlayer"}};
  options.log = std::make_shared<Log>();
  options.learning = p.learning;
  LoadResult loaded = loadScene(p.scenePath, options);
  if (!loaded.ok()) {
    sortByPlace(loaded.errors);
    for (const LoadError& e : loaded.errors) p.errors += e.text() + "\n";
    return static_cast<int>(loaded.errors.size());
  }
  p.scene = std::move(loaded.scene);
  // A learner's session gets its own quiz orders; headless runs keep the seed.
  if (p.scene->settings().sessionSeed)
    p.scene->random().setSeed(static_cast<int>(static_cast<long long>(emscripten_get_now()) ^
                                               static_cast<long long>(emscripten_random() * 2147483647.0)));
  if (p.screen.x > 0) p.scene->setScreen(p.screen);
  p.camera = nullptr;
  if (Camera* camera = Camera::main(*p.scene)) {
    p.camera = Ref<Transform>(&camera->transform());
    p.cameraPosition = camera->transform().localPosition;
    p.cameraRotation = camera->transform().localRotation;
  }
  // No snapshot is built here: the page's first one carries the lines and
  // sounds of the load, which a build now would have passed on unread.
  p.snapshot.attach(*p.scene);
  return 0;
}

// Destroys the scene and loads it again from its file (the "reset view" control).
EMSCRIPTEN_KEEPALIVE int exhibit_reload() {
  std::string path = player().scenePath;
  return exhibit_load(path.c_str());
}

// The stage is `width` x `height` CSS pixels now: cameras project through
// that size and the UI scaler lays the UI out again. Sizes that are not
// finite or below one pixel are one pixel.
EMSCRIPTEN_KEEPALIVE void exhibit_resize(float width, float height) {
  const auto side = [](float v) { return std::isfinite(v) && v >= 1.0f ? static_cast<int>(std::lround(std::min(v, 16384.0f))) : 1; };
  Player& p = player();
  p.screen = {side(width), side(height)};
  if (p.scene) p.scene->setScreen(p.screen);
}

// The view as it was at load, without a reload: the main camera's pose,
// every clamped orbit's angles and every zoom's scale. Progress, language
// and the current view stay. Returns 1 (0 without a scene).
EMSCRIPTEN_KEEPALIVE int exhibit_reset_view() {
  Player& p = player();
  if (!p.scene) return 0;
  if (Transform* camera = p.camera.get()) {
    camera->localPosition = p.cameraPosition;
    camera->localRotation = p.cameraRotation;
  }
  web::resetViewControllers(*p.scene);
  return 1;
}

// What survives a reload, as JSON (view_state.h): the format, the language,
// the view, the place in the quiz shown and the learning record's state.
EMSCRIPTEN_KEEPALIVE const char* exhibit_progress() {
  Player& p = player();
  p.text = p.scene ? web::progressOf(*p.scene).dump() : std::string("{}");
  return p.text.c_str();
}

// Restores what exhibit_progress gave: the record, the language, the view
// (its button is clicked) and the quiz's place. Unknown fields are ignored;
// anything else that does not fit (another format or version, another
// module's quizzes, a language that is not a pair of codes, a view that is
// no view button of the scene) changes nothing, logs one warning and gives
// 0. 1 when restored.
EMSCRIPTEN_KEEPALIVE int exhibit_restore(const char* json) {
  Player& p = player();
  if (!p.scene || !json) return 0;
  return web::restoreProgress(*p.scene, json) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const char* exhibit_errors() { return player().errors.c_str(); }

// Fonts, meshes and audio clips of the loaded module (JSON, once per load).
EMSCRIPTEN_KEEPALIVE const char* exhibit_module_info() { return player().snapshot.moduleInfo().c_str(); }

// The next frame's touches: clear, then one call per finger down (or ending) this frame.
EMSCRIPTEN_KEEPALIVE void exhibit_touches_clear() {
  if (Input* in = input()) in->feed().touches.clear();
}

EMSCRIPTEN_KEEPALIVE void exhibit_touch(int id, int phase, float x, float y) {
  if (Input* in = input()) {
    Touch t;
    t.fingerId = id;
    t.phase = phaseOf(phase);
    t.position = {x, y};
    in->feed().touches.push_back(t);
  }
}

// The pointer: position (when `given`), buttons held (bit 0 primary, 1
// secondary, 2 middle) and whether it was put there rather than moved.
EMSCRIPTEN_KEEPALIVE void exhibit_pointer(float x, float y, int buttons, int given, int placed) {
  if (Input* in = input()) {
    InputFeed& f = in->feed();
    f.buttons = {(buttons & 1) != 0, (buttons & 2) != 0, (buttons & 4) != 0};
    f.pointerGiven = given != 0;
    f.pointerPlaced = placed != 0;
    if (given) f.pointer = {x, y};
  }
}

EMSCRIPTEN_KEEPALIVE void exhibit_axes(float horizontal, float vertical, float wheel, int fire1) {
  if (Input* in = input()) {
    InputFeed& f = in->feed();
    f.horizontal = horizontal;
    f.vertical = vertical;
    f.wheel = wheel;
    f.fire1 = fire1 != 0;
  }
}

// One frame of `dt` seconds; gives the frame's snapshot header (null without a scene).
EMSCRIPTEN_KEEPALIVE const uint32_t* exhibit_step(float dt) {
  Player& p = player();
  if (!p.scene) return nullptr;
  if (Input* in = input()) exhibitInputRing().record(dt, in->feed());
  p.scene->frame(dt);
  p.snapshot.build(*p.scene);
  return p.snapshot.header();
}

// The snapshot as it is, without a frame (after loading or a control's action).
EMSCRIPTEN_KEEPALIVE const uint32_t* exhibit_snapshot() {
  Player& p = player();
  if (!p.scene) return nullptr;
  p.snapshot.build(*p.scene);
  return p.snapshot.header();
}

// Runs `frames` frames of `dt` without building snapshots and gives the
// milliseconds they took (the page's step benchmark).
EMSCRIPTEN_KEEPALIVE double exhibit_bench(int frames, float dt) {
  Player& p = player();
  if (!p.scene) return -1.0;
  const double start = emscripten_get_now();
  for (int i = 0; i < frames; ++i) p.scene->frame(dt);
  return emscripten_get_now() - start;
}

// The native plant-cell frame benchmarks' setup in the page: the scene
// loaded again, 10 frames, the button with object id `button` pressed (none
// when empty), 120 frames, a finger put down when `drag`; then `frames`
// frames timed (the finger moving back and forth). Gives milliseconds, or -1
// when the scene does not load or has no such button.
EMSCRIPTEN_KEEPALIVE double exhibit_bench_view(const char* button, int drag, int frames, float dt) {
  if (exhibit_reload() != 0) return -1.0;
  Scene& scene = *player().scene;
  for (int i = 0; i < 10; ++i) scene.frame(dt);
  if (button && *button) {
    GameObject* o = scene.objectById(button);
    auto* b = o ? o->getComponent<UiButton>() : nullptr;
    if (!b) return -1.0;
    b->click();
  }
  for (int i = 0; i < 120; ++i) scene.frame(dt);
  InputFeed& feed = scene.service<Input>()->feed();
  if (drag) {
    feed.touches = {Touch{0, TouchPhase::Began, {640, 420}, {}}};
    scene.frame(dt);
    feed.touches[0].phase = TouchPhase::Moved;
  }
  float dx = 0.5f;
  const double start = emscripten_get_now();
  for (int i = 0; i < frames; ++i) {
    if (drag) {
      feed.touches[0].position.x += dx;
      if (feed.touches[0].position.x > 700 || feed.touches[0].position.x < 580) dx = -dx;
    }
    scene.frame(dt);
  }
  const double ms = emscripten_get_now() - start;
  if (drag) feed.touches.clear();
  return ms;
}

// A DOM control's action: a UI button's click, or a tap on a label target
// (its "OnPress" true, "OnPress" false and "OnClick", as the event camera
// sends them). Returns 1 when something was reached.
EMSCRIPTEN_KEEPALIVE int exhibit_activate(uint32_t index, uint32_t generation) {
  GameObject* object = objectOf(index, generation);
  if (!object || !object->activeInHierarchy()) return 0;
  if (auto* button = object->getComponent<UiButton>(); button && button->isActiveAndEnabled()) {
    button->click();
    return 1;
  }
  Scene& scene = object->scene();
  scene.sendMessage(*object, "OnPress", true);
  scene.sendMessage(*object, "OnPress", false);
  scene.sendMessage(*object, "OnClick");
  return 1;
}

// The same, for the object of a scene id (the page's test hook, and hosts
// that script a module).
EMSCRIPTEN_KEEPALIVE int exhibit_activate_id(const char* id) {
  Player& p = player();
  GameObject* object = p.scene && id ? p.scene->objectById(id) : nullptr;
  if (!object) return 0;
  const Handle h = object->handle();
  return exhibit_activate(h.index, h.generation);
}

// The tap targets a learner can answer now, for the page's list of them:
// active objects with a collider and a component that takes "OnClick"
// (buttons and drawn labels aside), one per object name (targets that share
// a name answer alike), in scene order, as [{"id", "gen", "name"}], the name
// in the current language (drag_targets.h). Asked for when the page's
// controls change or the language does.
EMSCRIPTEN_KEEPALIVE const char* exhibit_tap_targets() {
  Player& p = player();
  Json out = Json::array();
  if (p.scene) {
    std::vector<std::string> names;
    for (Collider* collider : p.scene->findAll<Collider>()) {
      GameObject& object = collider->gameObject();
      if (!collider->isActiveAndEnabled() || object.name.empty()) continue;
      if (std::find(names.begin(), names.end(), object.name) != names.end()) continue;
      const auto& parts = object.components();
      const bool answers = std::any_of(parts.begin(), parts.end(), [](const auto& c) {
        return c->isActiveAndEnabled() && c->type()->findOp("OnClick");
      });
      // A button or a drawn label is a DOM control of its own already.
      if (!answers || object.getComponent<UiButton>() || object.getComponent<WidgetLabel>()) continue;
      names.push_back(object.name);
      const Handle h = object.handle();
      out.push_back(Json{{"id", h.index}, {"gen", h.generation}, {"name", web::accessibleName(*p.scene, object)}});
    }
  }
  p.text = out.dump(-1, ' ', false, Json::error_handler_t::replace);
  return p.text.c_str();
}

// The pieces a press picks up now and the places they may be dropped on, for
// the page's pick-then-place controls: {"pieces": [...], "places": [...]},
// entries as the tap targets' (drag_targets.h).
EMSCRIPTEN_KEEPALIVE const char* exhibit_drag_targets() {
  Player& p = player();
  p.text = (p.scene ? web::dragTargets(*p.scene) : Json{{"pieces", Json::array()}, {"places", Json::array()}})
               .dump(-1, ' ', false, Json::error_handler_t::replace);
  return p.text.c_str();
}

// The screen points of a drag of a piece onto a place, "[fromX, fromY, toX,
// toY]" in the scene's screen pixels (origin bottom-left), which the page
// feeds as a pointer drag; "[]" when either is gone or the piece cannot be
// picked up now.
EMSCRIPTEN_KEEPALIVE const char* exhibit_drag_path(uint32_t piece, uint32_t pieceGen, uint32_t place, uint32_t placeGen) {
  Player& p = player();
  GameObject* from = objectOf(piece, pieceGen);
  GameObject* to = objectOf(place, placeGen);
  glm::vec2 a, b;
  Json out = Json::array();
  if (p.scene && from && to && from != to && web::isDragPiece(*from) && to->activeInHierarchy() &&
      web::dragPath(*p.scene, *from, *to, a, b))
    out = Json::array({a.x, a.y, b.x, b.y});
  p.text = out.dump();
  return p.text.c_str();
}

// A slider's DOM control moved: the slider takes the value (and raises its event).
EMSCRIPTEN_KEEPALIVE int exhibit_set_slider(uint32_t index, uint32_t generation, float value) {
  GameObject* object = objectOf(index, generation);
  auto* slider = object ? object->getComponent<UiSlider>() : nullptr;
  if (!slider || !slider->isActiveAndEnabled()) return 0;
  slider->setValue(value);
  return 1;
}

// Reads a scenario path ("#model.rotation") as JSON text, or {"error": why}.
EMSCRIPTEN_KEEPALIVE const char* exhibit_read(const char* path) {
  Player& p = player();
  ValuePath parsed;
  std::string why;
  Json out;
  if (!p.scene) out = Json{{"error", "no scene is loaded"}};
  else if (!parseValuePath(path, parsed, why) || !readValuePath(*p.scene, parsed, out, why))
    out = Json{{"error", why}};
  // A path the page passes may hold any bytes; the answer is valid UTF-8 whatever it quotes.
  p.text = out.dump(-1, ' ', false, Json::error_handler_t::replace);
  return p.text.c_str();
}

// Learning events, for a learning platform. The count is cheap: the page asks
// for the events themselves only when it has grown.
EMSCRIPTEN_KEEPALIVE int exhibit_learning_count() { return static_cast<int>(player().learning->events().size()); }

// The events from index `from` on, as a JSON array.
EMSCRIPTEN_KEEPALIVE const char* exhibit_learning_events(int from) {
  Player& p = player();
  JsonText w;
  w.open('[');
  const auto& events = p.learning->events();
  for (size_t i = from < 0 ? 0 : static_cast<size_t>(from); i < events.size(); ++i) writeLearningEvent(w, events[i]);
  w.close(']');
  p.text = std::move(w.out);
  return p.text.c_str();
}

// {"time": learner seconds, "status": ..., "state": the restorable state of at most `limit` characters}.
EMSCRIPTEN_KEEPALIVE const char* exhibit_learning_summary(int limit) {
  Player& p = player();
  JsonText w;
  w.open('{');
  w.key("time"), w.number(p.learning->now());
  w.key("status"), w.string(p.learning->status());
  if (p.scene) p.learning->setResume(quizResumeText(*p.scene));
  w.key("state"), w.string(p.learning->saveState(limit > 0 ? static_cast<size_t>(limit) : 4096));
  w.close('}');
  p.text = std::move(w.out);
  return p.text.c_str();
}

// Restores a state the summary gave (before the scene's first frame, so the
// scene re-enters its view); "" when taken, else why not.
EMSCRIPTEN_KEEPALIVE const char* exhibit_learning_restore(const char* state) {
  Player& p = player();
  std::string why;
  p.text = p.learning->restoreState(state ? state : "", why) ? "" : why;
  return p.text.c_str();
}

}  // extern "C"
