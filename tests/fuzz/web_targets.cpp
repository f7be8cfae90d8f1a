// The fuzz targets of the web player: its C API fed any input, and language
// files in a localized scene whose snapshots the page would read.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "behaviour/behaviour_types.h"
#include "behaviour/localization/localization_manager.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "player/web/snapshot.h"
#include "tests/fuzz/targets.h"

#ifndef EXHIBIT_SOURCE_DIR
#error "EXHIBIT_SOURCE_DIR names the source tree (the targets' modules come from it)"
#endif

extern "C" {
int exhibit_load(const char* path);
int exhibit_reload();
void exhibit_touches_clear();
void exhibit_touch(int id, int phase, float x, float y);
void exhibit_pointer(float x, float y, int buttons, int given, int placed);
void exhibit_axes(float horizontal, float vertical, float wheel, int fire1);
const uint32_t* exhibit_step(float dt);
const uint32_t* exhibit_snapshot();
int exhibit_activate(uint32_t index, uint32_t generation);
int exhibit_set_slider(uint32_t index, uint32_t generation, float value);
const char* exhibit_read(const char* path);
const char* exhibit_drag_targets();
const char* exhibit_drag_path(uint32_t piece, uint32_t pieceGen, uint32_t place, uint32_t placeGen);
}

namespace exhibit::fuzz {

namespace {

namespace fs = std::filesystem;

// At most this many frames per input: a run stays around a millisecond.
constexpr int kBridgeFrames = 120;
constexpr int kLocalizedFrames = 6;

// The bytes of an input, read in order; past the end every read is 0.
struct Reader {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
  bool more() const { return at < size; }
  uint8_t byte() { return at < size ? data[at++] : 0; }
  // Any bit pattern: NaN, infinities and denormals come in as they are.
  float anyFloat() {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t(byte()) << (8 * i);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
  }
};

// A module folder of this process's own: the lesson's scene when there is
// one, else the starter, for the bridge; a localized scene for the other.
struct WebWorkspace {
  fs::path folder;
  std::string localized;
  WebWorkspace() {
    registerAllTypes();
    std::string pattern = (fs::temp_directory_path() / "exhibit-fuzz-web-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    fs::copy_file(fs::path(EXHIBIT_SOURCE_DIR) / "samples/starter/scene.json", folder / "scene.json");
    // The localized labels' scene, its first language read from a file the target writes.
    std::ifstream in(fs::path(EXHIBIT_SOURCE_DIR) / "tests/scenarios/localization_labels/scene.json", std::ios::binary);
    Json scene = Json::parse(in, nullptr, false);
    if (scene.is_discarded()) std::abort();
    scene["assets"]["texts"]["texts_01"] = Json{{"file", "texts_01.json"}};
    localized = scene.dump();
  }
  ~WebWorkspace() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

WebWorkspace& webWorkspace() {
  static WebWorkspace w;
  return w;
}

}  // namespace

int webInput(const uint8_t* data, size_t size) {
  WebWorkspace& w = webWorkspace();
  static bool loaded = false;
  if (!loaded) {
    if (exhibit_load((w.folder / "scene.json").string().c_str()) != 0) std::abort();
    loaded = true;
  } else if (exhibit_reload() != 0) {
    std::abort();
  }
  Reader r{data, size};
  int frames = 0;
  while (r.more() && frames < kBridgeFrames) {
    switch (r.byte() % 10) {
      case 0: exhibit_touches_clear(); break;
      case 1: {
        const int id = static_cast<int8_t>(r.byte());
        const int phase = r.byte();
        const float x = r.anyFloat();
        exhibit_touch(id, phase, x, r.anyFloat());
        break;
      }
      case 2: {
        const float x = r.anyFloat(), y = r.anyFloat();
        const uint8_t flags = r.byte();
        exhibit_pointer(x, y, flags & 7, (flags >> 3) & 1, (flags >> 4) & 1);
        break;
      }
      case 3: {
        const float h = r.anyFloat(), v = r.anyFloat(), wheel = r.anyFloat();
        exhibit_axes(h, v, wheel, r.byte() & 1);
        break;
      }
      // The page steps by 0 to 0.1 s (a stalled tab's frame is cut to that).
      case 4: exhibit_step(0.1f * static_cast<float>(r.byte()) / 255.0f); ++frames; break;
      case 5: exhibit_snapshot(); break;
      // Handles the page would hold are small numbers of low generations.
      case 6: {
        const uint32_t index = r.byte();
        exhibit_activate(index, r.byte() % 4);
        break;
      }
      case 7: {
        const uint32_t index = r.byte(), generation = r.byte() % 4;
        exhibit_set_slider(index, generation, r.anyFloat());
        break;
      }
      case 8: {
        std::string path;
        for (int n = r.byte() % 24; n > 0 && r.more(); --n) path.push_back(static_cast<char>(r.byte()));
        exhibit_read(path.c_str());
        break;
      }
      case 9: {
        exhibit_drag_targets();
        const uint32_t piece = r.byte(), pieceGen = r.byte() % 4, place = r.byte();
        exhibit_drag_path(piece, pieceGen, place, r.byte() % 4);
        break;
      }
    }
  }
  exhibit_step(1.0f / 60.0f);
  return 0;
}

int localizedScene(const uint8_t* data, size_t size) {
  WebWorkspace& w = webWorkspace();
  {
    std::ofstream out(w.folder / "texts_01.json", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  LoadOptions options;
  options.log = std::make_shared<Log>();
  LoadResult loaded = loadSceneText((w.folder / "localized.json").string(), w.localized, options);
  if (!loaded.ok()) return 0;
  Scene& scene = *loaded.scene;
  web::Snapshot snapshot;
  snapshot.attach(scene);
  auto* manager = scene.findFirst<LocalizationManager>();
  static const char* pairs[] = {"30?01", "01?30", "01?01", "30", "?", "01?30?01"};
  for (int i = 0; i < kLocalizedFrames; ++i) {
    scene.frame(1.0f / 60.0f);
    snapshot.build(scene);
    if (manager) manager->SetLanguage(pairs[i]);
    snapshot.build(scene);
  }
  scene.quit();
  return 0;
}

}  // namespace exhibit::fuzz
