/*
 * Loads small scene texts against a temporary module folder and checks what becomes of their
 * sounds, shaders, materials, fonts, texts and animations. The ModuleFolder fixture writes the
 * files first, and its load method wraps a table of assets and a list of objects into one scene
 * text. A sound table is loaded and used, faulty tables must give an error with its place, and
 * sound files with bad headers must still load, but silent and with a warning. That last case also
 * runs the separate scene checks, which must report the same problem as an error.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/data/scene_checks.h"
#include "engine/data/scene_loader.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/renderer.h"
#include "engine/render/shader.h"
#include "engine/render/text_asset.h"
#include "engine/text/sdf_text.h"

namespace exhibit {
namespace {

namespace fs = std::filesystem;

// A WAV file of `samples` 8-bit mono samples, with `claimed` bytes of data in
// its header (the real count unless given).
void writeWav(const fs::path& path, uint32_t samples, uint32_t claimed = 0) {
  // Zero stands for the real count, so a header that claims no data cannot be asked for when there
  // are samples.
  if (!claimed) claimed = samples;
  std::string b = "RIFF";
  // Appends the low bytes of v, lowest first, as WAV needs: put(8000, 4) adds 0x40, 0x1F, 0, 0.
  auto put = [&](uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // The size field counts what follows it: 36 header bytes plus the data. For 8 samples that is
  // 44, in a file of 52 bytes.
  put(36 + claimed, 4);
  b += "WAVEfmt ";
  // In order: format chunk size, PCM, one channel, 8000 samples a second, 8000 bytes a second, one
  // byte per sample frame, 8 bits per sample.
  put(16, 4), put(1, 2), put(1, 2), put(8000, 4), put(8000, 4), put(1, 2), put(8, 2);
  b += "data";
  put(claimed, 4);
  // 0x80 is the middle of the unsigned 8-bit range, so silence. The true count is written here,
  // whatever the header claims.
  b.append(samples, '\x80');
  // The temporary stream closes at the end of the statement, so the file is complete when a load
  // opens it.
  std::ofstream(path, std::ios::binary) << b;
}

// A module folder with a language file and a sound, removed afterwards.
struct ModuleFolder : testing::Test {
  // Named after the running test, so that different tests run at the same time do not remove each
  // other's files.
  fs::path folder = fs::temp_directory_path() /
                    ("exhibit-media-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  void SetUp() override {
    fs::create_directories(folder / "lang");
    fs::create_directories(folder / "audio");
    std::ofstream(folder / "lang" / "strings_01.json") << "{\"title\": \"Heart\"}";
    writeWav(folder / "audio" / "yes.wav", 8);
  }
  void TearDown() override { fs::remove_all(folder); }

  // Both arguments must be JSON text. scene.json itself is not written: its path tells the loader
  // which folder relative file names start from, and which name errors carry.
  LoadResult load(const std::string& assets, const std::string& objects = "[]") {
    std::string text = "{\"format\": \"exhibit-scene/1\", \"assets\": " + assets + ", \"objects\": " + objects + "}";
    return loadSceneText((folder / "scene.json").string(), text);
  }
};

TEST_F(ModuleFolder, LoadsEveryMediaTable) {
  LoadResult r = load(R"({
    "audio": {"yes": {"length": 0.4, "file": "audio/yes.wav"}, "silent": {"length": 1}},
    "shaders": ["Standard", "Unlit/Transparent"],
    "materials": {"Leaf": {"shader": "Standard", "color": [0.2, 0.7, 0.2, 1], "renderQueue": 2100},
                  "Glass": {"shader": "Legacy/Glass"}, "Plain": {}},
    "fonts": {"Latin": {}}, "sdfFonts": {"LatinSDF": {}},
    "texts": {"strings_01": {"file": "lang/strings_01.json"}, "inline": {"text": "{}"}},
    "animations": {"EXLOAD": {"length": 2, "wrapMode": "Once",
                   "tracks": [{"target": "#nucleus", "property": "position", "keys": [[0, [0, 0, 0]], [2, [0, 1.5, 0]]]},
                              {"property": "active", "keys": [[0, true], [1, false]]}]}}
  })",
                      R"([{"name": "Nucleus", "id": "nucleus", "components": [
                            {"type": "engine.MeshRenderer", "mesh": "sphere", "materials": ["@Leaf", "@Glass"]},
                            {"type": "engine.AudioSource", "clip": "@yes", "volume": 0.5},
                            {"type": "engine.Animation", "clips": ["@EXLOAD"]},
                            {"type": "engine.SdfText", "text": "Heart", "font": "@LatinSDF"}]}])");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& s = *r.scene;
  AssetStore& assets = s.assets();
  // The length is the table's and not the file's: 8 samples at 8000 a second would be 0.001 s.
  EXPECT_FLOAT_EQ(assets.find<AudioClip>("yes")->length, 0.4f);
  EXPECT_EQ(fs::path(assets.find<AudioClip>("yes")->resolvedPath).filename(), "yes.wav");
  EXPECT_EQ(assets.find<TextAsset>("strings_01")->text, "{\"title\": \"Heart\"}");
  EXPECT_EQ(assets.find<TextAsset>("inline")->text, "{}");
  EXPECT_EQ(Shader::find(s, "Unlit/Transparent")->renderQueue, 3000);

  Material* leaf = assets.find<Material>("Leaf");
  EXPECT_EQ(leaf->shader(), Shader::find(s, "Standard"));
  EXPECT_EQ(leaf->renderQueue(), 2100);
  EXPECT_FLOAT_EQ(leaf->color.g, 0.7f);
  // Legacy/Glass is not in the shaders list. The load still passes and the material is marked,
  // whereas a reference to an unknown asset is an error.
  EXPECT_TRUE(assets.find<Material>("Glass")->shaderMissing());
  EXPECT_EQ(assets.find<Material>("Plain")->shader(), Shader::find(s, "Standard")) << "the default shader";

  GameObject* nucleus = s.objectById("nucleus");
  auto* renderer = nucleus->getComponent<Renderer>();
  EXPECT_EQ(renderer->mesh, PrimitiveMesh::Sphere);
  // The materials must keep the order of the scene text.
  EXPECT_EQ(renderer->sharedMaterials(), (std::vector<Material*>{leaf, assets.find<Material>("Glass")}));
  EXPECT_EQ(nucleus->getComponent<AudioSource>()->clip(), assets.find<AudioClip>("yes"));
  EXPECT_EQ(nucleus->getComponent<SdfText>()->font, assets.find<SdfFont>("LatinSDF"));

  AnimationClip* clip = assets.find<AnimationClip>("EXLOAD");
  ASSERT_EQ(clip->tracks.size(), 2u);
  // The clip stands in the assets and its target in the objects, so the id has to resolve across
  // the two.
  EXPECT_EQ(clip->tracks[0].target.get(), nucleus);
  // The second track names no target and so acts on the object that plays the clip.
  EXPECT_TRUE(clip->tracks[1].targetsOwner);
  auto* anim = nucleus->getComponent<Animation>();
  anim->Play("EXLOAD");
  // 60 frames make 1 s, half of the 2 s clip, so y is halfway to 1.5.
  for (int i = 0; i < 60; ++i) s.frame(1.0f / 60);
  EXPECT_NEAR(nucleus->transform().localPosition.y, 0.75f, 1e-3) << "the exploded view really moves its part";
}

TEST_F(ModuleFolder, BadMediaAssetsAreErrorsWithTheirPlace) {
  // The message need only occur somewhere in the error's message, but the path must match in full.
  struct Case {
    const char* assets;
    const char* objects;
    const char* message;
    const char* path;
  };
  // A missing length is reported at the clip itself, as there is no member to point at. Indexes
  // start at 0: keys/1 is the second key, whose time 0 comes after 1, and keys/0/1 is the value
  // inside the first key.
  const Case cases[] = {
      {R"({"audio": {"yes": {"length": 1, "file": "audio/no.wav"}}})", "[]", "missing file 'audio/no.wav'",
       "/assets/audio/yes/file"},
      {R"({"audio": {"yes": {"file": "audio/yes.wav"}}})", "[]", "needs its \"length\"", "/assets/audio/yes"},
      {R"({"audio": {"yes": {"length": 1, "file": "../yes.wav"}}})", "[]", "leaves the module folder",
       "/assets/audio/yes/file"},
      {R"({"texts": {"t": {"file": "lang/missing.json"}}})", "[]", "missing file 'lang/missing.json'",
       "/assets/texts/t/file"},
      {R"({"texts": {"t": {"file": "lang/strings_01.json", "text": "x"}}})", "[]", "not both", "/assets/texts/t"},
      {R"({"texts": {"t": {"txt": "x"}}})", "[]", "did you mean 'text'", "/assets/texts/t/txt"},
      {R"({"materials": {"m": {"renderQueue": 9000}}})", "[]", "render queue", "/assets/materials/m/renderQueue"},
      {R"({"materials": {"m": {"colour": [1, 1, 1, 1]}}})", "[]", "did you mean 'color'", "/assets/materials/m/colour"},
      {R"({"animations": {"a": {"length": 1, "tracks": [{"target": "#nucleus", "property": "position", "keys": [[0, [0, 0, 0]]]}]}}})",
       "[]", "no object has the id 'nucleus'", "/assets/animations/a/tracks/0/target"},
      {R"({"animations": {"a": {"tracks": [{"property": "position", "keys": [[1, [0, 0, 0]], [0, [1, 1, 1]]]}]}}})", "[]",
       "keys must be in time order", "/assets/animations/a/tracks/0/keys/1"},
      {R"({"animations": {"a": {"tracks": [{"property": "postion", "keys": [[0, [0, 0, 0]]]}]}}})", "[]",
       "did you mean 'position'", "/assets/animations/a/tracks/0/property"},
      {R"({"animations": {"a": {"tracks": [{"property": "active", "keys": [[0, [0, 0, 0]]]}]}}})", "[]",
       "expected true or false", "/assets/animations/a/tracks/0/keys/0/1"},
      {R"({"animations": {"a": {"wrapMode": "Repeat"}}})", "[]", "unknown member 'Repeat'", "/assets/animations/a/wrapMode"},
      {R"({"audio": {"yes": {"length": 1}}})",
       R"([{"name": "n", "components": [{"type": "engine.AudioSource", "clip": "@yess"}]}])", "did you mean '@yes'",
       "/objects/0/components/0/clip"},
      {"{}", R"([{"name": "n", "components": [{"type": "engine.MeshRenderer", "mesh": "cone"}]}])",
       "unknown member 'cone'", "/objects/0/components/0/mesh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.assets);
    LoadResult r = load(c.assets, c.objects);
    ASSERT_FALSE(r.ok());
    ASSERT_FALSE(r.errors.empty());
    // Only the first error is compared, so a new case should hold a single mistake.
    const LoadError& e = r.errors.front();
    EXPECT_NE(e.message.find(c.message), std::string::npos) << e.text();
    EXPECT_EQ(e.path, c.path) << e.text();
    // Even an error about something absent must have a line to show.
    EXPECT_GT(e.line, 0) << e.text();
    EXPECT_EQ(fs::path(e.file).filename(), "scene.json");
  }
}

// A sound file whose header is not its kind's, or that is cut short, loads
// as a silent clip with a warning; `exhibit check` reports it at its place.
TEST_F(ModuleFolder, SoundFilesAreCheckedByTheirHeaders) {
  // The file has 8 bytes of data where its header promises 100000.
  writeWav(folder / "audio" / "cut.wav", 8, 100000);
  // The next three files start with the wrong bytes for their extensions. fine.ogg passes on its
  // opening OggS with no sound behind it, as the header is what counts.
  std::ofstream(folder / "audio" / "text.wav") << "hello, I am not a sound";
  std::ofstream(folder / "audio" / "fake.ogg") << "RIFF....WAVE";
  std::ofstream(folder / "audio" / "fake.mp3") << "<html>";
  std::ofstream(folder / "audio" / "fine.ogg") << "OggS and the rest";
  const struct {
    const char* file;
    const char* problem;  // "" for none
  } cases[] = {
      {"audio/yes.wav", ""},
      {"audio/fine.ogg", ""},
      {"audio/cut.wav", "is cut short: its data chunk says 100000 bytes, the file has 8 after its header"},
      {"audio/text.wav", "is not a WAV file"},
      {"audio/fake.ogg", "is not an Ogg file"},
      {"audio/fake.mp3", "is not an MP3 file"},
  };
  for (const auto& c : cases) {
    LoadResult r = load(std::string(R"({"audio": {"clip": {"length": 0.1, "file": ")") + c.file + R"("}}})");
    ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
    const AudioClip* clip = r.scene->assets().find<AudioClip>("clip");
    // The checks run apart from the load and must agree with it: nothing for a good file, one
    // error for a bad one.
    const std::vector<LoadError> checked = runSceneChecks(*r.scene, *r.source);
    if (!*c.problem) {
      EXPECT_FALSE(clip->resolvedPath.empty()) << c.file;
      EXPECT_TRUE(checked.empty()) << c.file << ": " << formatErrors(checked);
      EXPECT_EQ(r.scene->log().count(LogLevel::Warning), 0) << c.file;
      continue;
    }
    // An empty path marks the silent clip; the load itself has passed.
    EXPECT_TRUE(clip->resolvedPath.empty()) << c.file;
    // ASSERT and not EXPECT, since the next check reads the first log line and would have none to
    // read.
    ASSERT_EQ(r.scene->log().count(LogLevel::Warning), 1) << c.file;
    EXPECT_NE(r.scene->log().lines()[0].text.find(std::string("AudioClip 'clip': the file '") + c.file + "' " + c.problem),
              std::string::npos) << r.scene->log().lines()[0].text;
    // Needed for the same reason: checked[0] is read next.
    ASSERT_EQ(checked.size(), 1u) << c.file;
    EXPECT_NE(checked[0].text().find(c.problem), std::string::npos) << checked[0].text();
    EXPECT_NE(checked[0].text().find("scene.json:1:"), std::string::npos) << checked[0].text();
  }
}

}  // namespace
}  // namespace exhibit
