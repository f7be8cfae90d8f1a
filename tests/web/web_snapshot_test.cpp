/*
 * Checks how scene text is loaded for the web player and what web::Snapshot then gives the page.
 * The fixture makes a folder of model and font files, and load() wraps assets and objects in a
 * scene text placed in that folder, so relative file names resolve there. The snapshot tests
 * attach the snapshot to a loaded scene, advance or change the scene, build, and then read flat
 * arrays of 32-bit words: the header gives the counts, and the records lie end to end at a fixed
 * stride. A build also takes up the log lines and sounds written since the one before, so the
 * order of builds and changes matters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_source.h"
#include "engine/audio/sound_log.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/render/font.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/renderer.h"
#include "engine/render/sdf_font.h"
#include "engine/ui/ui_text.h"
#include "player/web/snapshot.h"
#include "test_support/allocation_counter.h"

namespace exhibit {
namespace {

namespace fs = std::filesystem;
using namespace web::layout;

// Floats travel in the snapshot as their bit patterns. Copying the bytes gives the float back,
// where a cast would convert the number: 0x3F800000 has to read as 1.0, not as 1065353216.
float asFloat(uint32_t w) {
  float f;
  std::memcpy(&f, &w, sizeof f);
  return f;
}

// A module folder of its own for each test, removed afterwards.
struct WebModule : testing::Test {
  // The initializer runs while gtest constructs the fixture, when the current test is already
  // known. The test's name keeps tests that run at the same time in separate processes out of each
  // other's folder.
  fs::path folder = fs::temp_directory_path() /
                    ("exhibit-web-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
  // An ofstream does not create folders, so without this the model files would silently not be
  // written.
  void SetUp() override { fs::create_directories(folder / "models"); }
  // Also runs after a failed ASSERT, so a failing test leaves no folder behind.
  void TearDown() override { fs::remove_all(folder); }

  // A glTF binary header of `length` bytes (a valid empty file when it is 12).
  void writeGlb(const std::string& name, uint32_t version, uint32_t length, size_t actual) {
    // `length` is only what the header claims and `actual` is the size on disk; giving different
    // values makes a truncated file.
    std::string bytes = "glTF";
    // Lowest byte first, as glTF binaries are little-endian: 400 is 0x190 and is written as 90 01
    // 00 00.
    for (uint32_t w : {version, length})
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
    // Pads with zeros after the 12 header bytes, 4 each for the magic, the version and the length.
    // An `actual` below 12 would cut the header itself.
    bytes.resize(actual, '\0');
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }

  // A glTF binary of a JSON chunk and, when given, a binary chunk.
  void writeGltf(const std::string& name, std::string json, size_t binBytes = 0) {
    while (json.size() % 4) json.push_back(' ');
    // The file header takes 12 bytes and each chunk header 8. JSON padded to 20 bytes with 16
    // binary bytes gives 12 + 8 + 20 + 8 + 16 = 64. Only the JSON is padded here, so `binBytes`
    // should be a multiple of four, as chunks must be.
    const size_t total = 12 + 8 + json.size() + (binBytes ? 8 + binBytes : 0);
    std::string bytes = "glTF";
    // Appends to `bytes` by reference, so the calls have to come in the order of the file.
    auto put = [&](uint32_t w) {
      for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<char>((w >> (8 * i)) & 0xFF));
    };
    // The comma operator runs these from left to right: version, total length, then the length of
    // the JSON chunk, which stands before the chunk's type.
    put(2), put(static_cast<uint32_t>(total)), put(static_cast<uint32_t>(json.size()));
    bytes += "JSON" + json;
    if (binBytes) {
      // A chunk's length counts its data alone, without the 8 bytes of its own header.
      put(static_cast<uint32_t>(binBytes));
      // The explicit length of 4 keeps the NUL that ends the chunk type; built from the plain
      // literal, the string would stop after three letters.
      bytes += std::string("BIN\0", 4) + std::string(binBytes, '\0');
    }
    std::ofstream(folder / name, std::ios::binary) << bytes;
  }

  // The fixture writes no scene.json: the path goes in beside the text, to resolve files and to
  // name the place of errors. The wrapper has no line breaks, and `assets` always begins at column
  // 41, so a test can name an exact column.
  LoadResult load(const std::string& assets, const std::string& objects = "[]") {
    std::string text = "{\"format\": \"exhibit-scene/1\", \"assets\": " + assets + ", \"objects\": " + objects + "}";
    return loadSceneText((folder / "scene.json").string(), text);
  }
};

// A text without any letter of a strong direction counts as left to right, and so does the empty
// one. Once a letter has decided, later ones change nothing, as the row with "Heart" before an
// Arabic word shows.
TEST(WebDirection, FirstStrongCharacterDecides) {
  struct Case {
    const char* text;
    bool rightToLeft;
  } cases[] = {
      {"", false},
      {"Heart", false},
      {"مرحبا بالعالم", true},
      {"12 - مرحبا", true},       // digits and punctuation do not decide
      {"(שלום)", true},
      {"नमस्ते", false},           // Devanagari is left to right
      {"Heart القلب", false},
      {"\xF0\x9F\x98\x80 سلام", true},  // an emoji first does not decide
      {"\xD8", false},            // a cut-off sequence is not a letter
  };
  for (const Case& c : cases) EXPECT_EQ(web::firstStrongIsRightToLeft(c.text), c.rightToLeft) << c.text;
}

// "@Gear" refers to an asset by name, while a bare "sphere" names a built-in shape. A renderer
// with an asset keeps None as its primitive, so the two kinds stay apart.
TEST_F(WebModule, MeshesNameGltfBinariesThatRenderersShow) {
  writeGlb("models/gear.glb", 2, 12, 12);
  LoadResult r = load(R"({"meshes": {"Gear": {"file": "models/gear.glb"}}})",
                      R"([{"name": "G", "id": "g", "components": [{"type": "engine.MeshRenderer", "mesh": "@Gear"}]},
                          {"name": "S", "id": "s", "components": [{"type": "engine.MeshRenderer", "mesh": "sphere"}]}])");
  // This has to be an ASSERT, as the lines below use the scene.
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  auto* gear = r.scene->objectById("g")->getComponent<Renderer>();
  ASSERT_NE(gear->meshAsset, nullptr);
  EXPECT_EQ(gear->meshAsset->name, "Gear");
  EXPECT_EQ(gear->mesh, PrimitiveMesh::None);
  EXPECT_EQ(r.scene->objectById("s")->getComponent<Renderer>()->mesh, PrimitiveMesh::Sphere);
  // Compared as paths, element by element, so the style of separator in the resolved string does
  // not matter.
  EXPECT_EQ(fs::path(gear->meshAsset->resolvedPath), folder / "models" / "gear.glb");
}

// Each entry breaks one rule, and the load must fail with a message about that rule.
TEST_F(WebModule, UnusableMeshFilesAreRefusedWithTheirPlace) {
  writeGlb("models/v1.glb", 1, 12, 12);
  writeGlb("models/short.glb", 2, 400, 40);
  std::ofstream(folder / "models" / "text.glb") << "not a model at all";
  // The largest 32-bit value: a size check that added even 1 to it in 32 bits would wrap round to
  // 0 and let the buffer pass.
  writeGltf("models/huge.glb", R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4294967295}]})", 16);
  writeGltf("models/away.glb", R"({"buffers": [{"byteLength": 8, "uri": "https://evil.example/data.bin"}]})");
  // %2e is an escaped dot, so the URI must be decoded before it is judged. From models/, the first
  // ".." reaches the module folder and the second leaves it.
  writeGltf("models/up.glb", R"({"buffers": [{"byteLength": 8, "uri": "%2e%2e/%2e%2e/secret.bin"}]})");
  // There is no scheme here, yet after two slashes a host name follows, so looking for "https:"
  // alone would miss it.
  writeGltf("models/root.glb", R"({"buffers": [{"byteLength": 8, "uri": "//evil.example/x.bin"}]})");
  writeGltf("models/picture.glb", R"({"images": [{"uri": "http://evil.example/x.png"}]})");
  struct Case {
    const char* entry;
    // A fragment looked for anywhere in the formatted errors, so the rest of the wording may
    // change without breaking the test.
    const char* message;
  } cases[] = {
      {R"({"file": "models/v1.glb"})", "version 1; version 2 is expected"},
      {R"({"file": "models/short.glb"})", "its header says 400 bytes, the file has 40"},
      {R"({"file": "models/text.glb"})", "does not start with \"glTF\""},
      {R"({"file": "models/none.glb"})", "missing file 'models/none.glb'"},
      {R"({"file": "../outside.glb"})", ".."},
      {R"({})", "a mesh needs \"file\""},
      {R"({"file": "models/v1.glb", "fiel": 1})", "unknown"},
      {R"({"file": "models/huge.glb"})", "buffer 0 that claims 4294967295 bytes, and its binary chunk holds 16"},
      {R"({"file": "models/away.glb"})", "buffer 0 that names the external URI 'https://evil.example/data.bin'"},
      {R"({"file": "models/up.glb"})", "which leads outside the module folder"},
      {R"({"file": "models/root.glb"})", "not a path relative to the model"},
      {R"({"file": "models/picture.glb"})", "image 0 that names the external URI"},
  };
  for (const Case& c : cases) {
    LoadResult r = load(std::string(R"({"meshes": {"M": )") + c.entry + "}}");
    EXPECT_FALSE(r.ok()) << c.entry;
    EXPECT_NE(formatErrors(r.errors).find(c.message), std::string::npos) << c.entry << "\n" << formatErrors(r.errors);
    EXPECT_NE(formatErrors(r.errors).find("scene.json:1:"), std::string::npos) << formatErrors(r.errors);
  }
  // Embedded data and files of the module are fine.
  writeGltf("models/inside.glb", R"({"buffers": [{"byteLength": 16}, {"byteLength": 4, "uri": "data:application/octet-stream;base64,AAAAAA=="},
                                                 {"byteLength": 4, "uri": "extra%20data.bin"}], "images": [{"uri": "../models/skin.png"}]})", 16);
  // Neither "extra data.bin" nor skin.png is in the folder, so loading judges where a URI leads
  // and not whether its file exists. "../models/skin.png" goes up one step from models/ and stays
  // inside the module.
  EXPECT_TRUE(load(R"({"meshes": {"M": {"file": "models/inside.glb"}}})").ok());
  // v1.glb is refused here too. The suggestion still has to appear, so references are checked
  // after a file error and a refused mesh still counts as a known name.
  LoadResult typo = load(R"({"meshes": {"Gear": {"file": "models/v1.glb"}}})",
                         R"([{"name": "G", "components": [{"type": "engine.MeshRenderer", "mesh": "@Geer"}]}])");
  EXPECT_NE(formatErrors(typo.errors).find("did you mean '@Gear'?"), std::string::npos) << formatErrors(typo.errors);
}

TEST_F(WebModule, FontsMayNameAFontFile) {
  // The content is no real font: loading resolves the file's name and leaves the bytes unparsed.
  std::ofstream(folder / "naskh.ttf") << "font";
  LoadResult r = load(R"({"fonts": {"Naskh": {"file": "naskh.ttf"}, "Latin": {}}, "sdfFonts": {"Title": {"file": "naskh.ttf"}}})");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  EXPECT_EQ(r.scene->assets().find<Font>("Naskh")->file, "naskh.ttf");
  EXPECT_EQ(fs::path(r.scene->assets().find<Font>("Naskh")->resolvedPath), folder / "naskh.ttf");
  // A font without a file is allowed and keeps an empty name.
  EXPECT_EQ(r.scene->assets().find<Font>("Latin")->file, "");
  EXPECT_EQ(r.scene->assets().find<SdfFont>("Title")->file, "naskh.ttf");
  LoadResult missing = load(R"({"fonts": {"Naskh": {"file": "fonts/none.ttf"}}})");
  // Column 70 is the opening quote of the file name: 40 characters of wrapper come first, then 29
  // of the assets text.
  EXPECT_NE(formatErrors(missing.errors).find("scene.json:1:70: missing file 'fonts/none.ttf'"), std::string::npos)
      << formatErrors(missing.errors);
}

// A camera, a visible and a hidden renderer, a UI button with its label,
// a tappable widget label and a sound: what a page draws of them.
TEST_F(WebModule, SnapshotHoldsWhatThePageDraws) {
  LoadResult r = load(
      R"({"materials": {"Leaf": {"color": [0.2, 0.7, 0.2, 1], "renderQueue": 3000}}, "audio": {"chime": {"length": 0.5}},
          "fonts": {"Naskh": {}}})",
      R"([{"name": "Cam", "position": [0, 1, -6], "components": [{"type": "engine.Camera", "main": true, "fieldOfView": 50}]},
          {"name": "Ball", "id": "ball", "position": [1, 2, 3],
           "components": [{"type": "engine.MeshRenderer", "mesh": "sphere", "materials": ["@Leaf"]},
                          {"type": "engine.AudioSource", "clip": "@chime"}]},
          {"name": "Hidden", "active": false, "components": [{"type": "engine.MeshRenderer", "mesh": "cube"}]},
          {"name": "Play", "id": "play", "position": [100, 50, 0],
           "components": [{"type": "engine.UiRect", "size": [120, 40]}, {"type": "engine.UiImage", "color": [1, 0, 0, 1]},
                          {"type": "engine.UiButton"}],
           "children": [{"name": "Text", "position": [100, 50, 0],
                         "components": [{"type": "engine.UiRect", "size": [120, 40]},
                                        {"type": "engine.UiText", "text": "تشغيل", "font": "@Naskh"}]}]},
          {"name": "Label", "id": "label", "position": [0, 1, 0],
           "components": [{"type": "engine.WidgetLabel", "text": "Nucleus", "size": [1, 0.5]},
                          {"type": "engine.SphereCollider"}]}])");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& scene = *r.scene;
  web::Snapshot snap;
  snap.attach(scene);
  // Compared as an exact string, so the order of the keys and the absence of spaces count. The
  // Naskh font names no file and is listed with null.
  EXPECT_EQ(snap.moduleInfo(),
            R"({"screen":[1280,720],"fonts":[{"name":"Naskh","kind":"font","file":null}],"meshes":[],)"
            R"("audio":[{"name":"chime","length":0.5,"file":null}]})");
  scene.frame(1.0f / 60);
  snap.build(scene);
  const uint32_t* h = snap.header();
  EXPECT_EQ(h[kVersion], kVersionNumber);
  EXPECT_EQ(h[kFlags] & 1u, 1u);
  EXPECT_FLOAT_EQ(asFloat(h[kCamPosition + 2]), -6.0f);
  // The camera has no rotation of its own, so this is the identity quaternion, with w in the last
  // of its four words.
  EXPECT_FLOAT_EQ(asFloat(h[kCamRotation + 3]), 1.0f);
  EXPECT_FLOAT_EQ(asFloat(h[kCamFov]), 50.0f);
  EXPECT_FLOAT_EQ(asFloat(h[kScreenWidth]), 1280.0f);

  // The inactive cube is left out, which leaves the ball as the first and only record.
  ASSERT_EQ(h[kRendererCount], 1u);
  const uint32_t* ball = snap.renderers().data();
  Handle ballHandle = scene.objectById("ball")->getComponent<Renderer>()->handle();
  EXPECT_EQ(ball[kRId], ballHandle.index);
  EXPECT_EQ(ball[kRGen], ballHandle.generation);
  EXPECT_EQ(ball[kRMesh], 2u);
  // A renderer without a mesh asset stores -1 in an unsigned word, so it has to be read back as
  // signed.
  EXPECT_EQ(static_cast<int32_t>(ball[kRMeshAsset]), -1);
  EXPECT_EQ(ball[kRQueue], 3000u);
  EXPECT_EQ(ball[kRFlags] & 1u, 1u);  // the transparent queue
  EXPECT_FLOAT_EQ(asFloat(ball[kRColor + 1]), 0.7f);
  EXPECT_FLOAT_EQ(asFloat(ball[kRMatrix + 12]), 1.0f);  // translation, column-major
  // The fourth column starts at word 12, so x, y and z are words 12, 13 and 14.
  EXPECT_FLOAT_EQ(asFloat(ball[kRMatrix + 14]), 3.0f);

  // One record for the button, whose image and button share an object, and one for its text child.
  ASSERT_EQ(h[kUiCount], 2u);
  const uint32_t* button = snap.ui().data();
  const uint32_t* text = button + kUStride;
  EXPECT_EQ(button[kUKind], 1u | 4u);
  // The length is in UTF-8 bytes, not letters: five Arabic letters of two bytes make 10. The
  // button's name comes from its child's text, not from the object's name "Play".
  EXPECT_EQ(button[kUNameLength], std::strlen("تشغيل"));
  EXPECT_EQ(button[kUNameHash], text[kUTextHash]);
  EXPECT_FLOAT_EQ(asFloat(button[kURect]), 40.0f);  // 100 - 120 / 2
  // The fourth word of a rectangle is its height, unscaled here as the screen is 1280 by 720.
  EXPECT_FLOAT_EQ(asFloat(button[kURect + 3]), 40.0f);
  EXPECT_EQ(text[kUKind], 2u | 16u);
  EXPECT_EQ(text[kUDirection], 1u);
  EXPECT_EQ(text[kUFont], 0u);
  // The text must come after its button in the order, or the button's image could cover it.
  EXPECT_LT(button[kUOrder], text[kUOrder]);

  ASSERT_EQ(h[kLabelCount], 1u);
  const uint32_t* label = snap.labels().data();
  EXPECT_EQ(label[kLTappable], 1u);
  EXPECT_EQ(label[kLDirection], 0u);
  // The camera stands at z -6 and the label at z 0, so the depth is about 6.
  EXPECT_GT(asFloat(label[kLDepth]), 5.9f);
  // Left edge plus half the width is 1280 / 2, as the camera and the label both have x 0.
  EXPECT_NEAR(asFloat(label[kLRect]) + asFloat(label[kLRect + 2]) / 2, 640.0f, 0.5f);  // centred on screen

  // A sound starts, then stops.
  auto* source = scene.objectById("ball")->getComponent<AudioSource>();
  source->Play();
  // No frame runs between Play and this build: the sound reaches the snapshot straight away.
  snap.build(scene);
  ASSERT_EQ(snap.header()[kSoundCount], 1u);
  EXPECT_EQ(snap.sounds()[kSEvent], 0u);
  EXPECT_EQ(snap.sounds()[kSClip], 0u);
  EXPECT_EQ(snap.sounds()[kSSourceId], source->handle().index);
  // Nothing was played since the last build, so the start must not be reported a second time.
  snap.build(scene);
  EXPECT_EQ(snap.header()[kSoundCount], 0u);
  source->Stop();
  snap.build(scene);
  ASSERT_EQ(snap.header()[kSoundCount], 1u);
  EXPECT_EQ(snap.sounds()[kSEvent], 1u);

  // Hidden things leave the snapshot.
  scene.objectById("ball")->setActive(false);
  scene.objectById("play")->setActive(false);
  // Again without a frame, so the build has to see the inactive state itself. Hiding the button
  // also takes out its text child, and the UI count falls from 2 to 0.
  snap.build(scene);
  EXPECT_EQ(snap.header()[kRendererCount], 0u);
  EXPECT_EQ(snap.header()[kUiCount], 0u);
}

// The changed bits: the first snapshot has both; one that repeats the last
// has none, whatever the time; a moved renderer or camera sets bit 1 alone,
// a changed UI text bit 2 alone, and a hidden renderer bit 1. Moves far
// below a pixel count once they add up.
TEST_F(WebModule, SnapshotTellsWhetherTheDrawingOrTheOverlayChanged) {
  LoadResult r = load("{}",
                      R"([{"name": "Cam", "id": "cam", "position": [0, 1, -6], "components": [{"type": "engine.Camera", "main": true}]},
          {"name": "Ball", "id": "ball", "components": [{"type": "engine.MeshRenderer", "mesh": "sphere"}]},
          {"name": "Title", "id": "title", "position": [100, 50, 0],
           "components": [{"type": "engine.UiRect", "size": [120, 40]}, {"type": "engine.UiText", "text": "Cell"}]}])");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& scene = *r.scene;
  web::Snapshot snap;
  snap.attach(scene);
  // Each call runs a frame and builds, which makes that snapshot the one the next call is compared
  // with. The checks below therefore depend on their order.
  const auto changed = [&] {
    scene.frame(1.0f / 60);
    snap.build(scene);
    return snap.header()[kChanged];
  };
  EXPECT_EQ(changed(), 3u);
  EXPECT_EQ(changed(), 0u);
  EXPECT_EQ(changed(), 0u);
  scene.objectById("ball")->transform().setPosition({0, 0.5f, 0});
  EXPECT_EQ(changed(), 1u);
  EXPECT_EQ(changed(), 0u);
  scene.objectById("cam")->transform().setPosition({0, 1, -5});
  EXPECT_EQ(changed(), 1u);
  scene.objectById("title")->getComponent<UiText>()->text = std::string("Nucleus");
  EXPECT_EQ(changed(), 2u);
  EXPECT_EQ(changed(), 0u);
  // A creep far below a pixel is the same picture until it adds up.
  for (int i = 1; i <= 5; ++i) {
    // Floats near 0.5 lie about 6e-8 apart, so a step of 1e-6 really changes the position; the 0
    // is not owed to rounding.
    scene.objectById("ball")->transform().setPosition({0, 0.5f + i * 1e-6f, 0});
    EXPECT_EQ(changed(), 0u) << i;
  }
  // 40e-6 from the 0.5 last reported as drawn, eight times the 5e-6 where the creep ended.
  scene.objectById("ball")->transform().setPosition({0, 0.5f + 40e-6f, 0});
  EXPECT_EQ(changed(), 1u);
  scene.objectById("ball")->setActive(false);
  EXPECT_EQ(changed(), 1u);
  snap.attach(scene);  // a scene loaded again: everything is new to the page
  EXPECT_EQ(changed(), 3u);
}

// A page left open for a long session: each snapshot carries the lines and
// sounds written since the last one, and the scene keeps no more than those.
TEST_F(WebModule, LongSessionsKeepOnlyWhatTheNextSnapshotCarries) {
  LoadResult r = load(R"({"audio": {"chime": {"length": 0.5}}})",
                      R"([{"name": "Bell", "components": [{"type": "engine.AudioSource", "clip": "@chime"}]}])");
  ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
  Scene& scene = *r.scene;
  auto* source = scene.findObject("Bell")->getComponent<AudioSource>();
  web::Snapshot snap;
  snap.attach(scene);
  for (int i = 0; i < 5000; ++i) {
    scene.frame(1.0f / 60);
    const std::string line = "line " + std::to_string(i);
    scene.log().info(line);
    scene.log().warning(line + " again");
    // A new start every ten frames, a sixth of a second, so the 0.5 second clip is still playing
    // when it is started again.
    if (i % 10 == 0) source->Play();
    snap.build(scene);
    const uint32_t* h = snap.header();
    ASSERT_EQ(h[kLogCount], 2u) << "frame " << i;
    const uint32_t* rec = snap.logs().data();
    EXPECT_EQ(rec[kGTextLength], line.size());  // text addresses are the wasm's, 32 bits
    // The second record starts one stride on, and " again" adds 6 bytes to the first line's
    // length.
    EXPECT_EQ(rec[kGStride + kGTextLength], line.size() + 6);
    EXPECT_EQ(rec[kGStride + kGLevel], static_cast<uint32_t>(LogLevel::Warning));
    // Checked after the build: of the 10000 lines written in the whole run, the scene may hold
    // just the last two.
    ASSERT_LE(scene.log().lines().size(), 2u);
    ASSERT_LE(scene.service<SoundLog>()->started().size(), 1u);
  }
  // The count is a running total, so it goes on growing although the lines themselves are dropped.
  EXPECT_EQ(scene.log().count(LogLevel::Warning), 5000);
}

// The page's device gets a gain from 0 to 1; the source and the sound log
// keep the authored volume.
TEST_F(WebModule, TheDeviceGetsAVolumeFromSilenceToFull) {
  // 3e38 is still a finite float, just below the largest at about 3.4e38, so std::stof reads it
  // without throwing. The expected gains are exact in binary, which allows a plain EXPECT_EQ.
  const struct {
    const char* authored;
    float device;
  } cases[] = {{"3e38", 1.0f}, {"0.25", 0.25f}, {"-2", 0.0f}, {"1", 1.0f}};
  for (const auto& c : cases) {
    LoadResult r = load(R"({"audio": {"chime": {"length": 0.5}}})",
                        std::string(R"([{"name": "Bell", "components": [{"type": "engine.AudioSource", "clip": "@chime", "volume": )") +
                            c.authored + "}]}]");
    ASSERT_TRUE(r.ok()) << formatErrors(r.errors);
    auto* source = r.scene->findObject("Bell")->getComponent<AudioSource>();
    web::Snapshot snap;
    snap.attach(*r.scene);
    source->Play();
    snap.build(*r.scene);
    ASSERT_EQ(snap.header()[kSoundCount], 1u) << c.authored;
    EXPECT_EQ(asFloat(snap.sounds()[kSVolume]), c.device) << c.authored;
    EXPECT_EQ(source->volume, std::stof(c.authored));
    // The log must still hold the sound after the build, or back() would have nothing to refer to.
    EXPECT_EQ(r.scene->service<SoundLog>()->started().back().volume, std::stof(c.authored));
  }
}

// The starter's frames with a snapshot after each: nothing is allocated
// once the snapshot's arrays have grown.
TEST(WebSnapshotAllocation, StarterSnapshotsAllocateNothing) {
  LoadResult loaded = loadScene(std::string(EXHIBIT_SOURCE_DIR) + "/samples/starter");
  ASSERT_TRUE(loaded.scene) << formatErrors(loaded.errors);
  Scene& scene = *loaded.scene;
  web::Snapshot snap;
  snap.attach(*loaded.scene);
  // Two seconds of frames let the arrays reach their full size before the counting starts.
  for (int i = 0; i < 120; ++i) {
    scene.frame(1.0f / 60);
    snap.build(scene);
  }
  // The frame is counted along with the build, so an allocation in the scene's own update fails
  // the test as well.
  long allocations = testing_support::countDuring([&] {
    for (int i = 0; i < 60; ++i) {
      scene.frame(1.0f / 60);
      snap.build(scene);
    }
  });
  EXPECT_EQ(allocations, 0);
  // Shows that the snapshot has something in it; an empty one would pass the allocation check
  // without proving anything.
  EXPECT_EQ(snap.header()[kRendererCount], 1u);
}

}  // namespace
}  // namespace exhibit
