#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace exhibit {
class Scene;
class Component;
}  // namespace exhibit

namespace exhibit::web {

// What a browser page needs to draw one frame, laid out as flat arrays of
// 32-bit words that the page reads straight from wasm memory (Int32Array,
// Uint32Array and Float32Array views over the same bytes). Every record kind
// has a fixed stride; the layout is documented in docs/web.md and mirrored
// in web/src/layout.js. Text fields point at UTF-8 bytes that stay valid
// until the next frame, with a hash so that the page decodes a text only
// when it changed.
//
// Building a snapshot allocates nothing once the arrays have grown to the
// scene's size: every section is cleared and refilled in place.
namespace layout {
// Header words.
enum HeaderWord : uint32_t {
  kVersion,
  kFrame,
  kFlags,  // bit 0: a main camera is drawn
  kRendererCount,
  kRenderers,  // byte address of the first record
  kUiCount,
  kUi,
  kLabelCount,
  kLabels,
  kSoundCount,
  kSounds,
  kLogCount,
  kLogs,
  kScreenWidth,   // float, pixels
  kScreenHeight,  // float
  kCamPosition,   // 3 floats, engine (left-handed) world space
  kCamRotation = kCamPosition + 3,  // quaternion x, y, z, w
  kCamFov = kCamRotation + 4,       // vertical, degrees
  kCamNear,
  kCamFar,
  kCamClearFlags,  // 1 Skybox, 2 SolidColor, 3 Depth, 4 Nothing
  kCamBackground,  // 4 floats
  kTime = kCamBackground + 4,  // float, seconds of scaled time
  kCamCullingMask,
  // Bits: 1 what is drawn (the renderers, the main camera, the screen)
  // differs from the last snapshot built, 2 the UI records or the labels do.
  // The first snapshot after attach has both. A page that skips a snapshot
  // keeps its bits until it has drawn.
  kChanged,
  kUiScale,      // float: the UI scaler's factor (1 without a scaler)
  kLayoutFlags,  // bit 0: UI mirrored for a right-to-left language, bit 1: portrait layout in use
  kLanguage,     // byte address and length of the current language code's UTF-8 text ("" before any)
  kLanguageLength,
  kHeaderWords
};
constexpr uint32_t kVersionNumber = 2;

// Renderer records.
enum RendererWord : uint32_t {
  kRId,       // handle index
  kRGen,      // handle generation: (index, generation) is unique for the page's lifetime
  kRMesh,     // primitive mesh number (0 none, 1 cube, 2 sphere, 3 cylinder, 4 capsule, 5 plane, 6 quad)
  kRMeshAsset,  // index into the module's mesh list, -1 for a primitive
  kRQueue,    // render queue
  kRFlags,    // bit 0: transparent, bit 1: unlit (a shader named "Unlit...")
  kRColor,    // 4 floats
  kRMatrix = kRColor + 4,  // 16 floats, local-to-world, column-major, engine space
  kRLayer = kRMatrix + 16,
  kRStride
};

// UI element records (objects with a UI rect and an image, text, button or slider).
enum UiWord : uint32_t {
  kUId,
  kUGen,
  kUKind,   // bits: 1 image, 2 text, 4 button, 8 slider, 16 text inside a button
  kUOrder,  // scene order: later elements are drawn on top
  kURect,   // x, y, width, height in screen pixels (origin bottom-left)
  kUImageColor = kURect + 4,  // 4 floats
  kUFill = kUImageColor + 4,  // image fill amount 0..1
  kUTextColor,                // 4 floats
  kUFont = kUTextColor + 4,   // index into the module's font list, -1 for none
  kUFontSize,                 // float, screen pixels
  kUPivot,                    // 2 floats, (0, 0) bottom-left .. (1, 1) top-right
  kUDirection = kUPivot + 2,  // 0 left to right, 1 right to left
  kUText,                     // byte address, length, hash of the UTF-8 text
  kUTextLength,
  kUTextHash,
  kUSliderValue,  // float; then min and max
  kUSliderMin,
  kUSliderMax,
  kUName,  // accessible name (a button's label text): address, length, hash
  kUNameLength,
  kUNameHash,
  kUFlags,  // bit 0: the text is none (null), not ""
  kUStride
};

// Widget labels and distance-field texts, placed on screen through the main camera.
enum LabelWord : uint32_t {
  kLId,
  kLGen,
  kLKind,  // 1 widget label, 2 distance-field text
  kLOrder,
  kLRect,  // x, y, width, height in screen pixels (a distance-field text: its point, 0, 0)
  kLDepth = kLRect + 4,  // float, along the camera's forward axis; <= 0 is behind the camera
  kLColor,               // 4 floats
  kLFont = kLColor + 4,  // index into the module's font list
  kLFontSize,            // float, screen pixels
  kLPivot,               // 2 floats
  kLDirection = kLPivot + 2,
  kLText,
  kLTextLength,
  kLTextHash,
  kLTappable,  // 1 when the object has a collider: a tap target with a DOM control
  kLAnchor,    // 2 floats: the screen point the label points at (its leader line ends there)
  kLFlags = kLAnchor + 2,  // bit 0: hidden by tidying (it collides with a label of higher priority)
  kLStride
};

// Sounds started or stopped this frame.
enum SoundWord : uint32_t {
  kSEvent,  // 0 started, 1 stopped
  kSClip,   // index into the module's audio list, -1 if unknown
  kSVolume,
  kSPitch,
  kSSourceId,  // the audio source's handle (0, 0 for an interface sound)
  kSSourceGen,
  kSFlags,  // bit 0: loops, bit 1: a one-shot (plays alongside the clip)
  kSStride
};

// The values and bits of the kind, event, direction and flag words.
enum HeaderFlag : uint32_t { kMainCameraDrawn = 1 };
enum LayoutFlag : uint32_t { kLayoutMirrored = 1, kLayoutPortrait = 2 };
enum RendererFlag : uint32_t { kRendererTransparent = 1, kRendererUnlit = 2 };
enum UiKind : uint32_t { kUiImage = 1, kUiText = 2, kUiButton = 4, kUiSlider = 8, kUiInButton = 16 };
enum UiFlag : uint32_t { kUiTextNone = 1 };
enum TextDirection : uint32_t { kLeftToRight, kRightToLeft };
enum LabelKind : uint32_t { kLabelWidget = 1, kLabelText = 2 };
enum LabelFlag : uint32_t { kLabelHidden = 1 };
enum SoundEvent : uint32_t { kSoundStarted, kSoundStopped };
enum SoundFlag : uint32_t { kSoundLoops = 1, kSoundOneShot = 2 };

// Log lines written since the last snapshot.
enum LogWord : uint32_t { kGLevel, kGText, kGTextLength, kGFrame, kGStride };
}  // namespace layout

// Right to left when the first strongly directional character of `text` is
// Hebrew, Arabic, Syriac, Thaana or N'Ko; left to right otherwise.
bool firstStrongIsRightToLeft(const std::string& text);

class Snapshot {
 public:
  // Reads the scene's asset tables (fonts, meshes, audio) once, and starts
  // the log and sound records at what the scene already wrote.
  void attach(Scene& scene);
  // Refills every section from the scene as it is now.
  void build(Scene& scene);
  // The module's fonts, meshes and audio clips in the order the records
  // index them, as JSON text (made once, at attach).
  const std::string& moduleInfo() const { return info_; }

  const uint32_t* header() const { return header_; }
  const std::vector<uint32_t>& renderers() const { return renderers_; }
  const std::vector<uint32_t>& ui() const { return ui_; }
  const std::vector<uint32_t>& labels() const { return labels_; }
  const std::vector<uint32_t>& sounds() const { return sounds_; }
  const std::vector<uint32_t>& logs() const { return logs_; }

 private:
  void buildRenderers(Scene& scene);
  void buildUi(Scene& scene);
  void buildLabels(Scene& scene);
  void buildSounds(Scene& scene);
  void buildLogs(Scene& scene);
  uint32_t changes();
  int fontIndex(const void* font) const;
  int clipIndex(const std::string& name) const;

  uint32_t header_[layout::kHeaderWords] = {};
  std::vector<uint32_t> renderers_, ui_, labels_, sounds_, logs_;
  std::vector<const void*> fonts_;        // Font* then SdfFont*, in list order
  std::vector<const void*> meshes_;       // MeshAsset*
  std::vector<std::string> clips_;        // audio clip names
  std::vector<Handle> playing_;           // sources whose sound the page is playing
  // The last snapshot's drawn and overlay sections, to tell what changed.
  std::vector<uint32_t> lastRenderers_, lastUi_, lastLabels_;
  uint32_t lastView_[layout::kHeaderWords] = {};
  bool fresh_ = true;
  size_t soundsSeen_ = 0;
  size_t logsSeen_ = 0;
  std::string info_;
};

}  // namespace exhibit::web
