// What the page's recorder asks of the engine: the start of a recording (the
// random generator and the state hash), the state checks it keeps every so
// many frames, the final state, and names of the objects a DOM control acts
// on that a fresh load of the scene can find again. None of it runs per
// frame; the input itself is kept by the page (web/src/recorder.js).
#include <emscripten/emscripten.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "player/tools/scene_state.h"
#include "player/tools/state_fields.h"

namespace {

using namespace exhibit;

struct Recording {
  Json start, previous;  // readable state at the start, and at the last check
  std::string text;      // the last string handed back
};

Recording& recording() {
  static Recording r;
  return r;
}

std::string hashText(Scene& scene) { return hexText(sceneStateHash(scene), true); }

// Texts built by hand: nlohmann's initializer lists cost the download more.
std::string randomText(Scene& scene) {
  std::string out = "[";
  for (uint32_t v : scene.random().state()) out += (out.size() > 1 ? "," : "") + std::to_string(v);
  return out + "]";
}

std::string screenText(Scene& scene) {
  const glm::ivec2 screen = scene.settings().screen;
  return "[" + std::to_string(screen.x) + "," + std::to_string(screen.y) + "]";
}

}  // namespace

// Defined by the bridge: the loaded scene, or null.
exhibit::Scene* exhibitScene();

extern "C" {

// {"random": [...], "start": HASH}; the readable state now is the baseline of
// the checks and of the final expectation.
EMSCRIPTEN_KEEPALIVE const char* exhibit_record_start() {
  Recording& r = recording();
  Scene* scene = exhibitScene();
  if (!scene) return "null";
  r.start = readableState(*scene);
  r.previous = r.start;
  r.text = "{\"random\":" + randomText(*scene) + ",\"start\":\"" + hashText(*scene) + "\",\"screen\":" + screenText(*scene) + "}";
  return r.text.c_str();
}

// The screen now, [WIDTH, HEIGHT] (after the page resized the stage).
EMSCRIPTEN_KEEPALIVE const char* exhibit_record_start_screen() {
  Recording& r = recording();
  Scene* scene = exhibitScene();
  r.text = scene ? screenText(*scene) : "null";
  return r.text.c_str();
}

// The generator's state (after the page's "reset view" loaded the scene again).
EMSCRIPTEN_KEEPALIVE const char* exhibit_record_random() {
  Recording& r = recording();
  Scene* scene = exhibitScene();
  r.text = scene ? randomText(*scene) : "null";
  return r.text.c_str();
}

// [HASH, {PATH: VALUE}]: the state now and the fields changed since the last check.
EMSCRIPTEN_KEEPALIVE const char* exhibit_record_check() {
  Recording& r = recording();
  Scene* scene = exhibitScene();
  if (!scene) return "null";
  Json now = readableState(*scene);
  r.text = "[\"" + hashText(*scene) + "\"," + changedFields(r.previous, now).dump() + "]";
  r.previous = std::move(now);
  return r.text.c_str();
}

// {"hash": HASH, "expect": {PATH: VALUE}}: every field that differs from the start.
EMSCRIPTEN_KEEPALIVE const char* exhibit_record_final() {
  Recording& r = recording();
  Scene* scene = exhibitScene();
  if (!scene) return "null";
  r.text = "{\"hash\":\"" + hashText(*scene) + "\",\"expect\":" + changedFields(r.start, readableState(*scene)).dump() + "}";
  return r.text.c_str();
}

// "#id", or the object's place below the roots ("/2/0"); "" when it is gone.
EMSCRIPTEN_KEEPALIVE const char* exhibit_object_reference(uint32_t index, uint32_t generation) {
  Recording& r = recording();
  auto* object = dynamic_cast<GameObject*>(ObjectTable::get().find(Handle{index, generation}));
  r.text = object ? objectReference(*object) : "";
  return r.text.c_str();
}

}  // extern "C"
