/*
 * Turns a scene into flat arrays of 32-bit words that a web page reads straight from wasm memory.
 * Attaching to a scene fixes the order of its fonts, meshes and clips, and later records refer to
 * them by index. A build clears the header, refills the renderer, UI, label, sound and log
 * sections in turn, and only then writes their counts and addresses. Last, it compares the drawn
 * parts with copies kept from the last reported change, so the page can tell whether to redraw.
 * Texts are passed as addresses and lengths, not copied into the arrays.
 */
#include "player/web/snapshot.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/sound_log.h"
#include "engine/core/scene.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/font.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/renderer.h"
#include "engine/render/sdf_font.h"
#include "engine/text/sdf_text.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"
#include "engine/widgets/label_layout.h"
#include "engine/widgets/widget_label.h"

namespace exhibit::web {

using namespace layout;

namespace {

// The bits are copied, not the value: 1.0f gives 0x3F800000, where a cast would give 1. Reading
// the float through a uint32_t pointer instead would break the aliasing rules.
uint32_t floatWord(float f) {
  uint32_t w;
  std::memcpy(&w, &f, sizeof w);
  return w;
}

// Goes through uintptr_t because a pointer cannot be cast straight to a narrower integer. An
// address in 32-bit wasm fits the word exactly.
uint32_t address(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Grows `v` by one record of `stride` zero words and gives its first word.
uint32_t* appendRecord(std::vector<uint32_t>& v, uint32_t stride) {
  // The pointer returned holds only until the next record is appended to the same vector, since
  // resize may move the storage. Builders skip words that do not apply and count on the zero fill
  // there.
  v.resize(v.size() + stride, 0u);
  return v.data() + (v.size() - stride);
}

void putFloats(uint32_t* at, const float* values, int count) {
  for (int i = 0; i < count; ++i) at[i] = floatWord(values[i]);
}

// Fills two neighbouring words, so an id word in the layout must be followed directly by its
// generation word.
void putHandle(uint32_t* at, Handle h) {
  at[0] = h.index;
  at[1] = h.generation;
}

// FNV-1a: the page decodes a text again only when this changes.
uint32_t textHash(const std::string& s) {
  uint32_t h = 2166136261u;
  // Bytes are read as unsigned char so that those from 0x80 up are not sign-extended before the
  // XOR; the product wraps modulo 2^32.
  for (unsigned char c : s) h = (h ^ c) * 16777619u;
  return h;
}

// Takes three words in a row: address, length, hash. The bytes stay in `s`, so the string must
// live on, unchanged, until the page has read it; a temporary would leave a dangling address.
void putText(uint32_t* at, const std::string& s) {
  at[0] = address(s.data());
  at[1] = static_cast<uint32_t>(s.size());
  at[2] = textHash(s);
}

// The next code point of UTF-8 `s` at `i` (advancing i); malformed bytes read as themselves.
uint32_t nextCodePoint(const std::string& s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  uint32_t c = byte(i++);
  // The lead byte tells how many continuation bytes follow, and the mask strips its length bits.
  // For C3 A9, extra is 1, 0xC3 & 0x1F leaves 3, and (3 << 6) | 0x29 gives 0xE9.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  if (extra == 0) return c;
  c &= 0x3Fu >> extra;
  // Stops at the end of the string or at the first byte that is no continuation, leaving i there
  // so that the byte starts the next character. A cut-off sequence gives the bits gathered so far.
  for (; extra > 0 && i < s.size() && (byte(i) & 0xC0) == 0x80; --extra) c = (c << 6) | (byte(i++) & 0x3F);
  return c;
}

// leftToRightLetter() ends by asking this function, so a range added here also stops counting as
// left to right there.
bool rightToLeftLetter(uint32_t c) {
  return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF) ||
         (c >= 0x10800 && c <= 0x10FFF) || (c >= 0x1E800 && c <= 0x1EFFF);
}

// Letters of left-to-right scripts; digits, punctuation, spaces and symbols
// are weak or neutral and do not decide.
bool leftToRightLetter(uint32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  // 0xD7 and 0xF7 are the multiplication and division signs, which sit among the accented Latin
  // letters. Stray continuation bytes, 0x80 to 0xBF, also end here and stay neutral.
  if (c < 0xC0 || c == 0xD7 || c == 0xF7) return false;
  if (c >= 0x2000 && c <= 0x2BFF) return false;  // punctuation, symbols, arrows, shapes
  if (c >= 0x3000 && c <= 0x303F) return false;  // CJK punctuation
  if (c >= 0xFE00 && c <= 0xFE6F) return false;  // variation selectors, small forms
  if (c >= 0x1F000 && c <= 0x1FFFF) return false;  // emoji and pictographs
  return !rightToLeftLetter(c);
}

// A renderer without a material counts as queue 2000, which buildRenderers() treats as opaque
// unless the colour says otherwise.
float renderQueueOf(const Renderer& r) { return static_cast<float>(r.sharedMaterial() ? r.sharedMaterial()->renderQueue() : 2000); }

// The gain handed to the page's audio device: never above full volume or
// below silence (NaN is silence). The authored volume stays as it was, in
// the source and in the sound log.
float deviceVolume(float volume) { return volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 0.0f; }

}  // namespace

// Skips neutral characters until a letter decides: "12 ab" passes over the digits and the space
// and stops at 'a' with false. The loop has no step of its own because nextCodePoint() moves i on
// by at least one byte.
bool firstStrongIsRightToLeft(const std::string& text) {
  for (size_t i = 0; i < text.size();) {
    uint32_t c = nextCodePoint(text, i);
    if (rightToLeftLetter(c)) return true;
    if (leftToRightLetter(c)) return false;
  }
  return false;
}

// Must run before build() for a scene. fonts_ and meshes_ keep raw pointers to the scene's assets,
// so they hold only while those assets live. A record's index is a position in these lists, and
// the JSON arrays repeat the same order, so the two pushes in each callback must stay paired.
void Snapshot::attach(Scene& scene) {
  fonts_.clear();
  meshes_.clear();
  clips_.clear();
  playing_.clear();
  Json info = Json::object();
  Json fonts = Json::array();
  scene.assets().forEach<Font>([&](const Font& f) {
    fonts_.push_back(&f);
    // A font without a resolved path is listed with a null file instead of being left out, so the
    // indexes after it do not shift.
    fonts.push_back({{"name", f.name}, {"kind", "font"}, {"file", f.resolvedPath.empty() ? Json(nullptr) : Json(f.file)}});
  });
  // These fonts continue the numbering of the plain ones: after two plain fonts, the first one
  // here has index 2.
  scene.assets().forEach<SdfFont>([&](const SdfFont& f) {
    fonts_.push_back(&f);
    fonts.push_back({{"name", f.name}, {"kind", "sdfFont"}, {"file", f.resolvedPath.empty() ? Json(nullptr) : Json(f.file)}});
  });
  Json meshes = Json::array();
  scene.assets().forEach<MeshAsset>([&](const MeshAsset& m) {
    meshes_.push_back(&m);
    meshes.push_back({{"name", m.name}, {"file", m.file}});
  });
  Json audio = Json::array();
  scene.assets().forEach<AudioClip>([&](const AudioClip& c) {
    clips_.push_back(c.name);
    audio.push_back({{"name", c.name}, {"length", c.length}, {"file", c.resolvedPath.empty() ? Json(nullptr) : Json(c.file)}});
  });
  const SceneSettings& settings = scene.settings();
  info["screen"] = {settings.screen.x, settings.screen.y};
  info["fonts"] = std::move(fonts);
  info["meshes"] = std::move(meshes);
  info["audio"] = std::move(audio);
  info_ = info.dump();
  soundsSeen_ = 0;  // sounds started while loading (play on awake) are heard too
  logsSeen_ = 0;
  // Makes the next changes() report both bits, whatever the copies from an earlier scene hold.
  fresh_ = true;
}

// Matches by address, not by name, so two fonts of the same name stay apart. A null font and one
// that is not in the list both give -1.
int Snapshot::fontIndex(const void* font) const {
  if (!font) return -1;
  for (size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i] == font) return static_cast<int>(i);
  return -1;
}

// Sound records carry a clip name, so the match is by text; if two clips share a name, the first
// one's index is given.
int Snapshot::clipIndex(const std::string& name) const {
  for (size_t i = 0; i < clips_.size(); ++i)
    if (clips_[i] == name) return static_cast<int>(i);
  return -1;
}

void Snapshot::build(Scene& scene) {
  // Without a main camera the flag and camera words are not written below, so they must be cleared
  // here or they would keep the last frame's pose.
  std::memset(header_, 0, sizeof header_);
  header_[kVersion] = kVersionNumber;
  header_[kFrame] = static_cast<uint32_t>(scene.time().frameCount);
  header_[kScreenWidth] = floatWord(static_cast<float>(scene.settings().screen.x));
  header_[kScreenHeight] = floatWord(static_cast<float>(scene.settings().screen.y));
  header_[kTime] = floatWord(static_cast<float>(scene.time().time));
  header_[kUiScale] = floatWord(1.0f);
  if (const UiLayout* layout = scene.service<UiLayout>()) {
    header_[kUiScale] = floatWord(layout->scale());
    header_[kLayoutFlags] = (layout->mirrored() ? kLayoutMirrored : 0u) | (layout->portrait() ? kLayoutPortrait : 0u);
    header_[kLanguage] = address(layout->language().data());
    header_[kLanguageLength] = static_cast<uint32_t>(layout->language().size());
  }
  if (Camera* camera = Camera::main(scene)) {
    header_[kFlags] |= kMainCameraDrawn;
    glm::vec3 position;
    glm::quat rotation;
    glm::vec3 scale;
    camera->transform().worldPose(position, rotation, scale);
    putFloats(header_ + kCamPosition, glm::value_ptr(position), 3);
    // Copied member by member, so the x, y, z, w order does not depend on how glm stores a
    // quaternion.
    const float q[4] = {rotation.x, rotation.y, rotation.z, rotation.w};
    putFloats(header_ + kCamRotation, q, 4);
    header_[kCamFov] = floatWord(camera->minHorizontalFieldOfView > 0.0f ? camera->effectiveFieldOfView() : camera->fieldOfView);
    header_[kCamNear] = floatWord(camera->nearClip);
    header_[kCamFar] = floatWord(camera->farClip);
    header_[kCamClearFlags] = static_cast<uint32_t>(camera->clearFlags);
    putFloats(header_ + kCamBackground, glm::value_ptr(camera->background), 4);
    header_[kCamCullingMask] = static_cast<uint32_t>(camera->cullingMask.value);
  }
  buildRenderers(scene);
  buildUi(scene);
  buildLabels(scene);
  buildSounds(scene);
  buildLogs(scene);
  // Addresses are taken after all the builders have run, because a vector that grows while it is
  // filled may move its storage. The vectors hold whole records, so dividing by the stride leaves
  // no remainder.
  header_[kRendererCount] = static_cast<uint32_t>(renderers_.size() / kRStride);
  header_[kRenderers] = address(renderers_.data());
  header_[kUiCount] = static_cast<uint32_t>(ui_.size() / kUStride);
  header_[kUi] = address(ui_.data());
  header_[kLabelCount] = static_cast<uint32_t>(labels_.size() / kLStride);
  header_[kLabels] = address(labels_.data());
  header_[kSoundCount] = static_cast<uint32_t>(sounds_.size() / kSStride);
  header_[kSounds] = address(sounds_.data());
  header_[kLogCount] = static_cast<uint32_t>(logs_.size() / kGStride);
  header_[kLogs] = address(logs_.data());
  // Has to come last, since it compares the finished header and sections. kChanged is still 0 at
  // this point and is not among the words compared.
  header_[kChanged] = changes();
}

namespace {

// Poses and colours that moved by less than this (relative) since the last
// change told are the same picture: an eased orbit creeps towards its end in
// ever smaller steps for seconds, all far below a pixel. The comparison is
// with the last change told, so a slow drift adds up until it is told.
bool nearly(uint32_t a, uint32_t b) {
  // Equal bits end it here, which also covers a NaN that stayed the same; any other NaN fails the
  // comparison below and counts as a change.
  if (a == b) return true;
  float x, y;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  // The slack is 1e-5 near zero and grows with the values: at 100 it is about 0.001, so 100 and
  // 100.0005 are the same, 100 and 100.01 are not.
  return std::fabs(x - y) <= 1e-5f * (1.0f + std::max(std::fabs(x), std::fabs(y)));
}

// The colour and matrix words. Handles, mesh, queue, flags and layer must match exactly: small
// integers read as floats are tiny numbers near zero, and different ones would pass as equal.
bool rendererFloat(uint32_t w) { return w >= kRColor && w < kRLayer; }

// Leaves out kCamClearFlags, an integer lying between the camera's floats.
bool cameraFloat(uint32_t w) {
  return (w >= kCamPosition && w < kCamClearFlags) || (w >= kCamBackground && w < kTime);
}

// Goes position by position, so the same renderers in another order count as a change. The
// remainder i % kRStride is the word's place within its record.
bool sameRenderers(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (rendererFloat(static_cast<uint32_t>(i % kRStride)) ? !nearly(a[i], b[i]) : a[i] != b[i]) return false;
  return true;
}

}  // namespace

// Compares the sections with the last snapshot's and keeps them (copies into
// storage already grown: nothing is allocated once the scene's size is reached).
uint32_t Snapshot::changes() {
  // The header words that the drawing reads: flags, screen and camera.
  const auto viewWord = [](uint32_t w) { return w == kFlags || (w >= kScreenWidth && w <= kCamCullingMask && w != kTime); };
  // Frame number, time, section counts and addresses are not view words, since they can change
  // while the picture stays the same. The loop ends at the first difference found.
  bool view = fresh_ || !sameRenderers(renderers_, lastRenderers_);
  for (uint32_t w = 0; w < kHeaderWords && !view; ++w)
    view = viewWord(w) && (cameraFloat(w) ? !nearly(header_[w], lastView_[w]) : header_[w] != lastView_[w]);
  // Compared exactly, without the slack given to poses. Letters changed within the same buffer
  // show up through the text's hash.
  const bool overlay = fresh_ || ui_ != lastUi_ || labels_ != lastLabels_;
  fresh_ = false;
  // The copies are replaced only when a change is reported. For a value of 100 creeping by 0.0004
  // a frame, two steps stay within the slack and the third, 0.0012 away from the copy, is told;
  // refreshing the copy each frame would hide them all.
  if (view) {
    lastRenderers_ = renderers_;
    std::memcpy(lastView_, header_, sizeof header_);
  }
  if (overlay) {
    lastUi_ = ui_;
    lastLabels_ = labels_;
  }
  return (view ? 1u : 0u) | (overlay ? 2u : 0u);
}

void Snapshot::buildRenderers(Scene& scene) {
  renderers_.clear();
  const Camera* camera = Camera::main(scene);
  for (Component* c : scene.componentsOf<Renderer>()) {
    const auto* r = static_cast<const Renderer*>(c);
    if (!r->isActiveAndEnabled()) continue;
    if (r->mesh == PrimitiveMesh::None && !r->meshAsset) continue;
    const int layer = r->gameObject().layer;
    // Without a main camera no layer is filtered out, and the renderers are still recorded.
    if (camera && !camera->cullingMask.contains(layer)) continue;
    uint32_t* rec = appendRecord(renderers_, kRStride);
    putHandle(rec + kRId, r->handle());
    rec[kRMesh] = static_cast<uint32_t>(r->mesh);
    // Stays -1 for a primitive and for a mesh that was not listed at attach. meshes_ holds no null
    // pointers, so a null meshAsset finds no match.
    int model = -1;
    for (size_t i = 0; i < meshes_.size(); ++i)
      if (meshes_[i] == r->meshAsset) model = static_cast<int>(i);
    rec[kRMeshAsset] = static_cast<uint32_t>(model);
    const Material* m = r->sharedMaterial();
    const glm::vec4 color = m ? m->color : glm::vec4(1.0f);
    const int queue = static_cast<int>(renderQueueOf(*r));
    // Queue 2500 with alpha 1 is opaque and 2501 is transparent; an alpha of 0.5 makes even queue
    // 2000 transparent.
    rec[kRQueue] = static_cast<uint32_t>(queue);
    // The transparent queues, or a colour that is not opaque.
    rec[kRFlags] = (queue > 2500 || color.a < 1.0f) ? kRendererTransparent : 0u;
    // rfind starting at position 0 can match only at the very start, so this is a prefix test.
    if (m && m->shaderName().rfind("Unlit", 0) == 0) rec[kRFlags] |= kRendererUnlit;
    putFloats(rec + kRColor, glm::value_ptr(color), 4);
    const glm::mat4 world = r->transform().localToWorld();
    putFloats(rec + kRMatrix, glm::value_ptr(world), 16);
    rec[kRLayer] = static_cast<uint32_t>(layer);
  }
}

void Snapshot::buildUi(Scene& scene) {
  ui_.clear();
  const UiLayout* layout = scene.service<UiLayout>();
  const float uiScale = layout ? layout->scale() : 1.0f;
  for (Component* c : scene.componentsOf<UiRect>()) {
    const auto* rect = static_cast<const UiRect*>(c);
    if (!rect->isActiveAndEnabled()) continue;
    GameObject& object = rect->gameObject();
    const auto* image = object.getComponent<UiImage>();
    const auto* text = object.getComponent<UiText>();
    const auto* button = object.getComponent<UiButton>();
    const auto* slider = object.getComponent<UiSlider>();
    // A disabled part counts as absent, so an object whose parts are all disabled gets no record.
    if (image && !image->isActiveAndEnabled()) image = nullptr;
    if (text && !text->isActiveAndEnabled()) text = nullptr;
    if (button && !button->isActiveAndEnabled()) button = nullptr;
    if (slider && !slider->isActiveAndEnabled()) slider = nullptr;
    if (!image && !text && !button && !slider) continue;
    uint32_t* rec = appendRecord(ui_, kUStride);
    putHandle(rec + kUId, object.handle());
    // Kept in a local and written at the end of the record, because the text branch may still add
    // kUiInButton.
    uint32_t kind = (image ? kUiImage : 0u) | (text ? kUiText : 0u) | (button ? kUiButton : 0u) | (slider ? kUiSlider : 0u);
    rec[kUOrder] = static_cast<uint32_t>(scene.orderOf(object));
    const ScreenRect sr = rect->screenRect();
    const float r4[4] = {sr.min.x, sr.min.y, sr.size().x, sr.size().y};
    putFloats(rec + kURect, r4, 4);
    // A mirrored layout mirrors the pivot with the rect.
    const glm::vec2 pivot = layout && layout->mirrored() ? glm::vec2(1.0f - rect->pivot.x, rect->pivot.y) : rect->pivot;
    putFloats(rec + kUPivot, glm::value_ptr(pivot), 2);
    if (image) {
      putFloats(rec + kUImageColor, glm::value_ptr(image->color), 4);
      rec[kUFill] = floatWord(image->fillAmount());
    }
    // Set before the text check, as the zero fill would otherwise name the first font.
    rec[kUFont] = static_cast<uint32_t>(-1);
    if (text) {
      if (object.getComponentInParent<UiButton>()) kind |= kUiInButton;
      putFloats(rec + kUTextColor, glm::value_ptr(text->color), 4);
      rec[kUFont] = static_cast<uint32_t>(fontIndex(text->font));
      // A UI text without a size of its own fills most of its rect's height.
      rec[kUFontSize] = floatWord(text->fontSize > 0.0f ? text->fontSize * uiScale : sr.size().y * 0.6f);
      // Null and empty texts are told apart: null leaves the address, length and hash at 0 and
      // sets a flag instead.
      if (text->text) {
        putText(rec + kUText, *text->text);
        rec[kUDirection] = firstStrongIsRightToLeft(*text->text) ? kRightToLeft : kLeftToRight;
      } else {
        rec[kUFlags] |= kUiTextNone;
      }
    }
    if (slider) {
      rec[kUSliderValue] = floatWord(slider->value);
      rec[kUSliderMin] = floatWord(slider->min);
      rec[kUSliderMax] = floatWord(slider->max);
    }
    if (button || slider) {
      // The accessible name: the first text at or below the control.
      const auto* label = object.getComponentInChildren<UiText>();
      // The widget label is tried only when no UiText is found or the one found has a null text.
      // With neither, the name words stay 0.
      if (label && label->text) putText(rec + kUName, *label->text);
      else if (const auto* widget = object.getComponentInChildren<WidgetLabel>(); widget && widget->text)
        putText(rec + kUName, *widget->text);
    }
    rec[kUKind] = kind;
  }
}

void Snapshot::buildLabels(Scene& scene) {
  labels_.clear();
  Camera* camera = Camera::main(scene);
  // Labels are placed through the camera, so without one the section stays empty; it was cleared
  // first and shows nothing stale.
  if (!camera) return;
  const float screenHeight = static_cast<float>(scene.settings().screen.y);
  LabelPlacer* placer = scene.service<LabelPlacer>();
  // An active placer supplies rect, font size, anchor and visibility, and replaces the plain
  // projection below, whose loop then breaks off at once. Distance-field texts are added in both
  // cases.
  if (placer && placer->active()) {
    for (const PlacedLabel& p : placer->place(scene)) {
      const WidgetLabel& label = *p.label;
      uint32_t* rec = appendRecord(labels_, kLStride);
      putHandle(rec + kLId, label.gameObject().handle());
      rec[kLKind] = kLabelWidget;
      rec[kLOrder] = static_cast<uint32_t>(scene.orderOf(label.gameObject()));
      const float r4[4] = {p.rect.min.x, p.rect.min.y, p.rect.size().x, p.rect.size().y};
      putFloats(rec + kLRect, r4, 4);
      rec[kLDepth] = floatWord(p.depth);
      putFloats(rec + kLColor, glm::value_ptr(label.color), 4);
      rec[kLFont] = static_cast<uint32_t>(fontIndex(label.font));
      rec[kLFontSize] = floatWord(p.fontSize);
      const float centre[2] = {0.5f, 0.5f};
      putFloats(rec + kLPivot, centre, 2);
      rec[kLDirection] = firstStrongIsRightToLeft(*label.text) ? kRightToLeft : kLeftToRight;
      putText(rec + kLText, *label.text);
      rec[kLTappable] = p.tappable ? 1u : 0u;
      putFloats(rec + kLAnchor, glm::value_ptr(p.anchor), 2);
      // A hidden label still gets a full record; only this flag marks it.
      rec[kLFlags] = p.hidden ? kLabelHidden : 0u;
    }
  }
  for (Component* c : scene.componentsOf<WidgetLabel>()) {
    if (placer && placer->active()) break;
    const auto* label = static_cast<const WidgetLabel*>(c);
    if (!label->isActiveAndEnabled() || !label->text) continue;
    const auto corners = label->worldCorners();
    // The first projected corner replaces these extremes. The result is the upright box around all
    // corners, so a turned label gets a rect that encloses it, and its depth is that of the
    // nearest corner.
    glm::vec2 lo(1e30f), hi(-1e30f);
    float depth = 1e30f;
    for (const glm::vec3& corner : corners) {
      const glm::vec3 s = camera->worldToScreen(corner);
      lo = glm::min(lo, glm::vec2(s));
      hi = glm::max(hi, glm::vec2(s));
      depth = std::min(depth, s.z);
    }
    uint32_t* rec = appendRecord(labels_, kLStride);
    putHandle(rec + kLId, label->gameObject().handle());
    rec[kLKind] = kLabelWidget;
    rec[kLOrder] = static_cast<uint32_t>(scene.orderOf(label->gameObject()));
    const float r4[4] = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    putFloats(rec + kLRect, r4, 4);
    rec[kLDepth] = floatWord(depth);
    putFloats(rec + kLColor, glm::value_ptr(label->color), 4);
    rec[kLFont] = static_cast<uint32_t>(fontIndex(label->font));
    // Takes 60% of the box height, capped at 20% of the screen. On a 1000-pixel screen a 200-pixel
    // box gives 120, and a 500-pixel box gives 200 instead of 300.
    rec[kLFontSize] = floatWord(std::min((hi.y - lo.y) * 0.6f, screenHeight * 0.2f));
    const glm::vec2 pivot = pivotOffset(label->pivot());
    putFloats(rec + kLPivot, glm::value_ptr(pivot), 2);
    rec[kLDirection] = firstStrongIsRightToLeft(*label->text) ? kRightToLeft : kLeftToRight;
    putText(rec + kLText, *label->text);
    rec[kLTappable] = label->gameObject().getComponent<Collider>() ? 1u : 0u;
    const glm::vec2 centre = (lo + hi) * 0.5f;
    putFloats(rec + kLAnchor, glm::value_ptr(centre), 2);
  }
  for (Component* c : scene.componentsOf<SdfText>()) {
    const auto* text = static_cast<const SdfText*>(c);
    if (!text->isActiveAndEnabled() || !text->text) continue;
    const glm::vec3 s = camera->worldToScreen(text->transform().position());
    uint32_t* rec = appendRecord(labels_, kLStride);
    putHandle(rec + kLId, text->gameObject().handle());
    rec[kLKind] = kLabelText;
    rec[kLOrder] = static_cast<uint32_t>(scene.orderOf(text->gameObject()));
    const float r4[4] = {s.x, s.y, 0.0f, 0.0f};
    putFloats(rec + kLRect, r4, 4);
    rec[kLDepth] = floatWord(s.z);
    putFloats(rec + kLColor, glm::value_ptr(text->color), 4);
    rec[kLFont] = static_cast<uint32_t>(fontIndex(text->font));
    // A distance-field text keeps its world size: nearer reads larger.
    const float size = s.z > 0.0f ? screenHeight * 0.05f * 6.0f / s.z : 0.0f;
    // The size works out as 0.3 * screen height / depth. On a 1000-pixel screen depth 3 gives 100,
    // and from depth 1.5 inward the cap of 200 holds. At or behind the camera it is 0, which also
    // avoids a division by zero.
    rec[kLFontSize] = floatWord(std::min(size, screenHeight * 0.2f));
    const float centre[2] = {0.5f, 0.5f};
    putFloats(rec + kLPivot, centre, 2);
    rec[kLDirection] = firstStrongIsRightToLeft(*text->text) ? kRightToLeft : kLeftToRight;
    putText(rec + kLText, *text->text);
    rec[kLTappable] = text->gameObject().getComponent<Collider>() ? 1u : 0u;
    putFloats(rec + kLAnchor, r4, 2);
  }
}

void Snapshot::buildSounds(Scene& scene) {
  sounds_.clear();
  // Sources whose sound has ended or was stopped since the last frame.
  for (size_t i = 0; i < playing_.size();) {
    // playing_ keeps handles and looks them up afresh, so no source pointer is held between
    // frames. A source that is not found counts as stopped.
    const auto* source = static_cast<const AudioSource*>(ObjectTable::get().find(playing_[i]));
    if (source && source->isPlaying()) {
      ++i;
      continue;
    }
    uint32_t* rec = appendRecord(sounds_, kSStride);
    rec[kSEvent] = kSoundStopped;
    rec[kSClip] = static_cast<uint32_t>(-1);
    putHandle(rec + kSSourceId, playing_[i]);
    // The last entry takes the freed place and i does not advance, so the moved entry is checked
    // next. The order within playing_ has no meaning.
    playing_[i] = playing_.back();
    playing_.pop_back();
  }
  SoundLog* log = scene.service<SoundLog>();
  if (!log) return;
  // What earlier snapshots passed on is not needed again: a page left open
  // for hours keeps only the sounds since the last snapshot.
  log->forgetOldest(soundsSeen_);
  soundsSeen_ = 0;
  const auto& started = log->started();
  // After the loop soundsSeen_ is the number passed on: if this build sends 3, the next one
  // forgets those 3 and starts again at 0 with newer ones.
  for (; soundsSeen_ < started.size(); ++soundsSeen_) {
    const SoundRecord& sound = started[soundsSeen_];
    uint32_t* rec = appendRecord(sounds_, kSStride);
    rec[kSEvent] = kSoundStarted;
    rec[kSClip] = static_cast<uint32_t>(clipIndex(sound.clip));
    rec[kSVolume] = floatWord(sound.muted ? 0.0f : deviceVolume(sound.volume));
    rec[kSPitch] = floatWord(sound.pitch);
    putHandle(rec + kSSourceId, sound.source);
    const auto* source = static_cast<const AudioSource*>(ObjectTable::get().find(sound.source));
    // A one-shot does not get the loop bit even when its source is set to loop.
    rec[kSFlags] = (source && source->loop && !sound.oneShot ? kSoundLoops : 0u) | (sound.oneShot ? kSoundOneShot : 0u);
    if (source && source->isPlaying()) {
      // Keeps one entry per source; a source that started twice in a frame would otherwise be
      // reported as stopped twice.
      bool known = false;
      for (const Handle& h : playing_) known = known || h == sound.source;
      if (!known) playing_.push_back(sound.source);
    }
  }
}

void Snapshot::buildLogs(Scene& scene) {
  logs_.clear();
  // The records of the last snapshot pointed into lines the page has read by
  // now; dropping them keeps the log to one snapshot's lines however long the
  // session.
  scene.log().forgetOldest(logsSeen_);
  // Forgotten lines shift the rest forward: after 5 lines sent and 2 written since, those 2 now
  // stand at 0 and 1.
  logsSeen_ = 0;
  const auto& lines = scene.log().lines();
  for (; logsSeen_ < lines.size(); ++logsSeen_) {
    const LogLine& line = lines[logsSeen_];
    uint32_t* rec = appendRecord(logs_, kGStride);
    rec[kGLevel] = static_cast<uint32_t>(line.level);
    // putText() does not fit here: a log record has no hash word, and the hash would land on
    // kGFrame.
    rec[kGText] = address(line.text.data());
    rec[kGTextLength] = static_cast<uint32_t>(line.text.size());
    rec[kGFrame] = static_cast<uint32_t>(line.frame);
  }
}

}  // namespace exhibit::web
