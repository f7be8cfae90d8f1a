// web/src/layout.js mirrors the snapshot's word offsets and the engine's
// enumerators written into them: the page reads wasm
// memory through it, so a word added on one side only misreads every record.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/json_document.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/primitive_mesh.h"
#include "player/web/snapshot.h"

namespace exhibit {
namespace {

using namespace web::layout;

// name -> value of `export const NAME = { a: 1, b: 2, ... };` in the page's layout file.
std::map<std::string, long> section(const std::string& js, const std::string& name) {
  // Stays empty when the section is not found. The caller's size check then fails and each word is
  // reported as missing.
  std::map<std::string, long> out;
  // The text has to match to the space, so `export const R={` would not be found. Taking in the
  // brace keeps a short name such as R from matching a longer one that begins with it.
  const std::string head = "export const " + name + " = {";
  const size_t at = js.find(head);
  if (at == std::string::npos) return out;
  // The section ends at the first `};` after its head, so an object nested in it must not end that
  // way.
  const size_t end = js.find("};", at);
  const std::string body = js.substr(at + head.size(), end - at - head.size());
  // Keys are letters only and values plain decimals: a value written as 0x10 would be read as 0.
  // Static, so the pattern is compiled once for all sections.
  static const std::regex pair(R"(([A-Za-z]+)\s*:\s*(\d+))");
  // The iterator refers to `body` and `pair` without copying them, which is why both are named
  // variables that outlive the loop.
  for (auto it = std::sregex_iterator(body.begin(), body.end(), pair); it != std::sregex_iterator(); ++it)
    out[(*it)[1]] = std::stol((*it)[2]);
  return out;
}

// NAME -> value of every `PREFIXNAME = 1` in the page's layout file.
std::map<std::string, long> constants(const std::string& js, const std::string& prefix) {
  std::map<std::string, long> out;
  // The word boundary keeps a prefix from matching inside a longer name: `UI_` is not found in
  // `GUI_IMAGE`. What follows the prefix becomes the key, so `UI_IN_BUTTON` is stored as
  // IN_BUTTON. Exactly one space is expected on each side of the equals sign, and one declaration
  // may hold several constants.
  const std::regex pair("\\b" + prefix + R"(([A-Z_]+) = (\d+))");
  for (auto it = std::sregex_iterator(js.begin(), js.end(), pair); it != std::sregex_iterator(); ++it)
    out[(*it)[1]] = std::stol((*it)[2]);
  return out;
}

using Words = std::vector<std::pair<std::string, long>>;

// Compares two tables written out by hand with what the page's file says: first the word offsets
// of each section, then the values kept in those words. A new word or value therefore has to be
// added in the snapshot, in the page's file and here.
TEST(WebLayoutMirror, ThePagesOffsetsAreTheSnapshots) {
  std::string js;
  // Read from the source tree, not from a built page. Without the text there is nothing to
  // compare, so the test stops here.
  ASSERT_TRUE(readFileText(std::string(EXHIBIT_SOURCE_DIR) + "/web/src/layout.js", js));
  // The keys are the section names in the page's file. A field of several words is listed either
  // by its first word alone, as with the matrix, or by each part, so rectY is the rect's offset
  // plus 1. A stride is the step from one record to the next, so a wrong one shifts each record
  // after the first.
  const std::map<std::string, Words> expected = {
      {"H", {{"version", kVersion}, {"frame", kFrame}, {"flags", kFlags}, {"rendererCount", kRendererCount},
             {"renderers", kRenderers}, {"uiCount", kUiCount}, {"ui", kUi}, {"labelCount", kLabelCount},
             {"labels", kLabels}, {"soundCount", kSoundCount}, {"sounds", kSounds}, {"logCount", kLogCount},
             {"logs", kLogs}, {"screenWidth", kScreenWidth}, {"screenHeight", kScreenHeight},
             {"camPosition", kCamPosition}, {"camRotation", kCamRotation}, {"camFov", kCamFov}, {"camNear", kCamNear},
             {"camFar", kCamFar}, {"camClearFlags", kCamClearFlags}, {"camBackground", kCamBackground},
             {"time", kTime}, {"camCullingMask", kCamCullingMask}, {"changed", kChanged}, {"uiScale", kUiScale},
             {"layoutFlags", kLayoutFlags}, {"language", kLanguage}, {"languageLength", kLanguageLength}}},
      {"R", {{"id", kRId}, {"gen", kRGen}, {"mesh", kRMesh}, {"meshAsset", kRMeshAsset}, {"queue", kRQueue},
             {"flags", kRFlags}, {"color", kRColor}, {"matrix", kRMatrix}, {"layer", kRLayer}, {"stride", kRStride}}},
      {"U", {{"id", kUId}, {"gen", kUGen}, {"kind", kUKind}, {"order", kUOrder}, {"rectX", kURect}, {"rectY", kURect + 1}, {"rectWidth", kURect + 2},
             {"rectHeight", kURect + 3},
             {"imageColor", kUImageColor}, {"fill", kUFill}, {"textColor", kUTextColor}, {"font", kUFont},
             {"fontSize", kUFontSize}, {"pivotX", kUPivot}, {"pivotY", kUPivot + 1}, {"direction", kUDirection}, {"text", kUText},
             {"textLength", kUTextLength}, {"textHash", kUTextHash}, {"sliderValue", kUSliderValue},
             {"sliderMin", kUSliderMin}, {"sliderMax", kUSliderMax}, {"name", kUName}, {"nameLength", kUNameLength},
             {"nameHash", kUNameHash}, {"flags", kUFlags}, {"stride", kUStride}}},
      {"L", {{"id", kLId}, {"gen", kLGen}, {"kind", kLKind}, {"order", kLOrder}, {"rectX", kLRect}, {"rectY", kLRect + 1}, {"rectWidth", kLRect + 2},
             {"rectHeight", kLRect + 3},
             {"depth", kLDepth}, {"color", kLColor}, {"font", kLFont}, {"fontSize", kLFontSize}, {"pivotX", kLPivot}, {"pivotY", kLPivot + 1},
             {"direction", kLDirection}, {"text", kLText}, {"textLength", kLTextLength}, {"textHash", kLTextHash},
             {"tappable", kLTappable}, {"anchorX", kLAnchor}, {"anchorY", kLAnchor + 1}, {"flags", kLFlags}, {"stride", kLStride}}},
      {"S", {{"event", kSEvent}, {"clip", kSClip}, {"volume", kSVolume}, {"pitch", kSPitch},
             {"sourceId", kSSourceId}, {"sourceGen", kSSourceGen}, {"flags", kSFlags}, {"stride", kSStride}}},
      {"G", {{"level", kGLevel}, {"text", kGText}, {"textLength", kGTextLength}, {"frame", kGFrame},
             {"stride", kGStride}}},
  };
  for (const auto& [name, words] : expected) {
    const std::map<std::string, long> page = section(js, name);
    // The size check finds words that only the page has, and the loop below finds those it lacks
    // or numbers differently. Together they make the two sets equal. None of these checks stops
    // the test, so one run lists all differences.
    EXPECT_EQ(page.size(), words.size()) << name << " has words the snapshot does not, or lacks some";
    for (const auto& [word, value] : words) {
      // Looked up with find because the map is const, and so that a missing word is told apart
      // from one whose value is 0.
      auto it = page.find(word);
      if (it == page.end()) ADD_FAILURE() << name << "." << word << " is missing from web/src/layout.js";
      else EXPECT_EQ(it->second, value) << name << "." << word;
    }
  }
  // The numbers the page sends or reads in those words.
  const std::map<std::string, Words> values = {
      {"MAIN_CAMERA_", {{"DRAWN", kMainCameraDrawn}}},
      {"LAYOUT_", {{"MIRRORED", kLayoutMirrored}, {"PORTRAIT", kLayoutPortrait}}},
      {"RENDERER_", {{"TRANSPARENT", kRendererTransparent}, {"UNLIT", kRendererUnlit}}},
      {"UI_", {{"IMAGE", kUiImage}, {"TEXT", kUiText}, {"BUTTON", kUiButton}, {"SLIDER", kUiSlider},
               {"IN_BUTTON", kUiInButton}, {"TEXT_NONE", kUiTextNone}}},
      {"DIRECTION_", {{"LTR", kLeftToRight}, {"RTL", kRightToLeft}}},
      {"LABEL_", {{"KIND_WIDGET", kLabelWidget}, {"KIND_TEXT", kLabelText}, {"HIDDEN", kLabelHidden}}},
      {"SOUND_", {{"STARTED", kSoundStarted}, {"STOPPED", kSoundStopped}, {"LOOPS", kSoundLoops},
                  {"ONE_SHOT", kSoundOneShot}}},
      {"TOUCH_", {{"BEGAN", long(TouchPhase::Began)}, {"MOVED", long(TouchPhase::Moved)},
                  {"STATIONARY", long(TouchPhase::Stationary)}, {"ENDED", long(TouchPhase::Ended)},
                  {"CANCELED", long(TouchPhase::Canceled)}}},
      {"MESH_", {{"NONE", long(PrimitiveMesh::None)}, {"CUBE", long(PrimitiveMesh::Cube)},
                 {"SPHERE", long(PrimitiveMesh::Sphere)}, {"CYLINDER", long(PrimitiveMesh::Cylinder)},
                 {"CAPSULE", long(PrimitiveMesh::Capsule)}, {"PLANE", long(PrimitiveMesh::Plane)},
                 {"QUAD", long(PrimitiveMesh::Quad)}}},
      {"LOG_", {{"INFO", long(LogLevel::Info)}, {"WARNING", long(LogLevel::Warning)}, {"ERROR", long(LogLevel::Error)}}},
      {"CLEAR_", {{"SKYBOX", long(CameraClearFlags::Skybox)}, {"SOLID_COLOR", long(CameraClearFlags::SolidColor)},
                  {"DEPTH", long(CameraClearFlags::Depth)}, {"NOTHING", long(CameraClearFlags::Nothing)}}},
  };
  // The same two-way comparison for constants named by prefix. The engine's enumerators were cast
  // to long in the table because a scoped enum does not convert to a number by itself.
  for (const auto& [prefix, words] : values) {
    const std::map<std::string, long> page = constants(js, prefix);
    // Any constant in the page's file that begins with the prefix counts here, so a helper
    // constant named that way would fail the test.
    EXPECT_EQ(page.size(), words.size()) << prefix << "* has values the engine does not, or lacks some";
    for (const auto& [word, value] : words) {
      auto it = page.find(word);
      if (it == page.end()) ADD_FAILURE() << prefix << word << " is missing from web/src/layout.js";
      else EXPECT_EQ(it->second, value) << prefix << word;
    }
  }
  // The header holds every word up to its end.
  EXPECT_EQ(kLanguageLength + 1, kHeaderWords);
  // The `version` word in section H is only the offset at which the number is stored. VERSION is
  // the number itself, so it is compared separately. The match refers into `js`, which has to
  // outlive it.
  std::smatch version;
  // Asserted, since version[1] holds no digits to convert when the line is not found.
  ASSERT_TRUE(std::regex_search(js, version, std::regex(R"(export const VERSION = (\d+);)")));
  EXPECT_EQ(std::stoul(version[1]), kVersionNumber);
}

}  // namespace
}  // namespace exhibit
