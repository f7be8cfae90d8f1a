/*
 * Gives the loader tests probe types with many kinds of field, a loader for their asset table, and
 * helpers that turn scene text into a LoadResult. A test calls registerProbes() first, so that the
 * type names in its text are known, and then loadText(). A clip's own fields are filled while its
 * table is read, but its target waits for a callback. LoadProbe::journal and LoadProbe::total are
 * static, so scenes in one process share them. mark() stands apart: it splits annotated text into
 * plain text and an expected position.
 */
#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/authored_event.h"
#include "engine/core/registry.h"
#include "engine/core/scene.h"
#include "engine/data/scene_load_context.h"
#include "engine/data/scene_loader.h"

namespace exhibit::testing_data {

enum class Mood { Calm = 0, Busy = 3 };
}  // namespace exhibit::testing_data

namespace exhibit {
template <>
struct EnumTraits<testing_data::Mood> {
  // The numbers leave a gap, so a member's number cannot be mistaken for its index: Busy is 3 but
  // sits at index 1.
  static inline const std::vector<EnumMember> members = {{"Calm", 0}, {"Busy", 3}};
};
}  // namespace exhibit

namespace exhibit::testing_data {

// A small asset table for the loader's tests: its entries fill their fields
// and resolve an object reference once objects exist.
class ProbeClip : public Asset {
 public:
  static constexpr const char* kKind = "probeClips";
  float length = 1.0f;
  std::string file;
  // contents and target are not described as fields; loadProbeClip fills them itself.
  std::string contents;
  Ref<GameObject> target;
  static void describe(TypeBuilder<ProbeClip>& t) {
    t.name("test.ProbeClip").category(kOtherCategory).field<&ProbeClip::length>("length").field<&ProbeClip::file>("file");
  }
};

struct ProbeRecord {
  int count = 0;
  std::string label;
  static void describe(TypeBuilder<ProbeRecord>& t) {
    t.field<&ProbeRecord::count>("count").field<&ProbeRecord::label>("label");
  }
};

// A component with a field of every kind the scene format has.
class LoadProbe : public Component {
 public:
  // Not owned. Set it back to null before the vector goes away, since the hooks of any probe write
  // through it.
  static inline std::vector<std::string>* journal = nullptr;
  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  std::string label;
  std::optional<std::string> note;
  glm::vec3 offset{0.0f};
  glm::vec4 color{1.0f};
  Mood mood = Mood::Calm;
  LayerMask mask;
  Ref<GameObject> other;
  Ref<Transform> pivot;
  Ref<LoadProbe> peer;
  ProbeClip* clip = nullptr;
  std::vector<int> numbers;
  std::vector<Ref<GameObject>> group;
  std::map<std::string, float> weights;
  ProbeRecord record;
  AuthoredEvent onHit;
  int hits = 0;
  // Sums the hits of all probes and is not reset here, so it carries over from one scene to the
  // next.
  static inline int total = 0;

  void awake() override {
    if (journal) journal->push_back(gameObject().name + ".awake");
  }
  void onEnable() override {
    if (journal) journal->push_back(gameObject().name + ".enable");
  }
  void Hit(int n) {
    hits += n;
    total += n;
    scene().log().info("hit " + std::to_string(hits));
  }
  static void describe(TypeBuilder<LoadProbe>& t) {
    t.name("test.LoadProbe")
        .base<Component>()
        .field<&LoadProbe::flag>("flag")
        .field<&LoadProbe::count>("count")
        .field<&LoadProbe::speed>("speed")
        .field<&LoadProbe::label>("label")
        .field<&LoadProbe::note>("note")
        .field<&LoadProbe::offset>("offset")
        .field<&LoadProbe::color>("color")
        .field<&LoadProbe::mood>("mood")
        .field<&LoadProbe::mask>("mask")
        .field<&LoadProbe::other>("other")
        .field<&LoadProbe::pivot>("pivot")
        .field<&LoadProbe::peer>("peer")
        .field<&LoadProbe::clip>("clip")
        .field<&LoadProbe::numbers>("numbers")
        .field<&LoadProbe::group>("group")
        .field<&LoadProbe::weights>("weights")
        .field<&LoadProbe::record>("record")
        .field<&LoadProbe::onHit>("onHit")
        .field<&LoadProbe::hits>("hits")
        .property("doubled", [](const LoadProbe& p) { return Json(p.count * 2); })
        .op<&LoadProbe::Hit>("Hit")
        .staticField("total", &LoadProbe::total);
  }
};

inline std::unique_ptr<Asset> loadProbeClip(const std::string&, const Json& value, SceneLoadContext& ctx) {
  auto clip = std::make_unique<ProbeClip>();
  // target is no described field, so it is named here and read further down.
  ctx.fill(*clip, *TypeOf<ProbeClip>::info, value, {"target"});
  if (!clip->file.empty()) {
    // The longer path makes an error about the file point at the "file" value; it is put back for
    // what follows.
    const std::string saved = ctx.path;
    ctx.path += "/file";
    if (auto text = ctx.readModuleFile(clip->file)) clip->contents = *text;
    ctx.path = saved;
  }
  if (value.is_object() && value.contains("target")) {
    // The callback outlives this call: it keeps the clip's address, which survives moving the
    // unique_ptr, and its own copy of the JSON.
    ProbeClip* raw = clip.get();
    Json target = value["target"];
    ctx.afterObjects([raw, target](SceneLoadContext& c) {
      c.path += "/target";
      ValueTraits<Ref<GameObject>>::type().write(&raw->target, target, c);
    });
  }
  return clip;
}

// Registers the probe types and asset table once; loadText loads scene text
// as the scene.json of a temporary module folder.
inline void registerProbes() {
  // A set info marks an earlier call, so each test's SetUp may call this.
  if (TypeOf<LoadProbe>::info) return;
  Registry::global().add<ProbeClip>();
  Registry::global().add<LoadProbe>();
  Registry::global().addAssetKind(ProbeClip::kKind, &loadProbeClip);
}

inline LoadResult loadText(const std::string& text, const LoadOptions& options = {},
                           const std::filesystem::path& folder = std::filesystem::temp_directory_path() / "exhibit-load-test") {
  // Nothing is written to disk; the path names the file in errors and sets the module folder.
  return loadSceneText((folder / "scene.json").string(), text, options);
}

// Scene text with one '$' marking where the expected error points: the text
// without the marker, and the marker's line and column (counted in
// characters, as error columns are).
struct Marked {
  std::string text;
  int line = 1, column = 1;
};
inline Marked mark(const std::string& withMarker) {
  Marked m;
  size_t at = withMarker.find('$');
  m.text = withMarker.substr(0, at) + withMarker.substr(at + 1);
  for (size_t i = 0; i < at; ++i) {
    if (withMarker[i] == '\n') {
      ++m.line;
      m.column = 1;
    } else if ((static_cast<unsigned char>(withMarker[i]) & 0xC0) != 0x80) {
      ++m.column;
    }
  }
  return m;
}

}  // namespace exhibit::testing_data

