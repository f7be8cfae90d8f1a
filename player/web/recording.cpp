// What the page's recorder asks of the engine: the start of a recording (the
// random generator and the state hash; the input ring sized), where the ring
// is in wasm memory, the state checks it keeps every so many frames, the
// final state, and names of the objects a DOM control acts on that a fresh
// load of the scene can find again. None of it runs per frame: the bridge's
// step keeps each frame's input in the ring (player/tools/input_ring.h), and
// the page reads the ring's words only when it saves (web/src/recorder.js).
#include <emscripten/emscripten.h>

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "player/tools/input_ring.h"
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

// Defined by the bridge: the loaded scene, or null; the ring its step records into.
exhibit::Scene* exhibitScene();
exhibit::InputRing& exhibitInputRing();

extern "C" {

// {"random": [...], "start": HASH, "screen": [W, H]}; the readable state now
// is the baseline of the checks and of the final expectation. The ring is
// `words` long from now on, and empty.
EMSCRIPTEN_KEEPALIVE const char* exhibit_record_start(uint32_t words) {
  Recording& r = recording();
  Scene* scene = exhibitScene();
  if (!scene) return "null";
  exhibitInputRing().reserve(words);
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

// The ring as six words: the address of its words, its length in words, the
// next word written, the words used, the frames recorded, the oldest frame held.
EMSCRIPTEN_KEEPALIVE const uint32_t* exhibit_record_ring() {
  static uint32_t view[6];
  const InputRing& ring = exhibitInputRing();
  view[0] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(ring.words().data()));
  view[1] = static_cast<uint32_t>(ring.words().size());
  view[2] = ring.head();
  view[3] = ring.used();
  view[4] = ring.frames();
  view[5] = ring.firstFrame();
  return view;
}

// Frames recorded so far that were not still (the page asks when a check is due).
EMSCRIPTEN_KEEPALIVE uint32_t exhibit_record_input_frames() { return exhibitInputRing().inputFrames(); }

// Milliseconds `frames` frames of keeping input in a ring of its own take:
// still frames (busy 0) or a finger moving across the screen every frame.
EMSCRIPTEN_KEEPALIVE double exhibit_bench_recorder(int frames, int busy) {
  static InputRing* ring = nullptr;
  static InputFeed* feed = nullptr;
  if (!ring) {
    ring = new InputRing();
    ring->reserve(60 * 60 * 3 * 10);
    feed = new InputFeed();
    feed->touches.reserve(4);
  }
  const double start = emscripten_get_now();
  for (int i = 0; i < frames; ++i) {
    feed->touches.clear();
    if (busy) {
      Touch t;
      t.phase = TouchPhase::Moved;
      t.position = {400.0f + static_cast<float>(i % 200), 300.0f};
      feed->touches.push_back(t);
      feed->pointer = t.position;
      feed->buttons[0] = true;
      feed->pointerGiven = true;
    }
    ring->record(1.0f / 60.0f, *feed);
  }
  return emscripten_get_now() - start;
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

// The state hash now, 16 hexadecimal digits.
EMSCRIPTEN_KEEPALIVE const char* exhibit_record_hash() {
  Recording& r = recording();
  Scene* scene = exhibitScene();
  r.text = scene ? hashText(*scene) : "null";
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
