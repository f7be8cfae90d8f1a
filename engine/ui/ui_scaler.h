#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/type_builder.h"

namespace exhibit {

enum class UiScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class UiScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

template <>
struct EnumTraits<UiScaleMode> {
  static inline const std::vector<EnumMember> members = {{"ConstantPixelSize", 0}, {"ScaleWithScreenSize", 1}};
};
template <>
struct EnumTraits<UiScreenMatchMode> {
  static inline const std::vector<EnumMember> members = {{"MatchWidthOrHeight", 0}, {"Expand", 1}, {"Shrink", 2}};
};

// How the module's screen-space UI, authored in pixels of a reference
// resolution, reaches the device's screen. The scene's first UiScaler
// decides (the UiLayout service reads it at load and whenever the screen or
// the language changes); a scene without one draws its UI in screen pixels
// as authored.
//
// ScaleWithScreenSize: the reference rectangle is scaled by s and centred on
// the screen. Expand: s = min(w / rw, h / rh), all of the reference stays on
// the screen; Shrink: s = max(...); MatchWidthOrHeight: s blends the width
// and height ratios in log space by `match` (0 width, 1 height).
// ConstantPixelSize: s = scaleFactor, origin at the bottom-left corner.
//
// With a portrait reference resolution, a screen taller than wide uses it
// instead, and every UiPortrait in the scene puts its object where it says.
class UiScaler : public Component {
 public:
  UiScaleMode scaleMode = UiScaleMode::ScaleWithScreenSize;
  float scaleFactor = 1.0f;
  glm::vec2 referenceResolution{0.0f};  // 0: the scene's screen size
  UiScreenMatchMode screenMatchMode = UiScreenMatchMode::Expand;
  float match = 0.0f;
  glm::vec2 portraitReferenceResolution{0.0f};  // 0: no portrait layout
  bool mirrorRightToLeft = false;
  std::vector<std::string> rightToLeftLanguages{"30"};

  static void describe(TypeBuilder<UiScaler>& t);
};

// Where a UI element goes in the portrait layout: its object's local
// position (pixels of the portrait reference resolution), its UiRect's size
// when `size` is not zero and its UiText's fontSize when `fontSize` is not
// zero. Back in landscape the element returns to where it was authored.
class UiPortrait : public Component {
 public:
  glm::vec2 position{0.0f};
  glm::vec2 size{0.0f};
  float fontSize = 0.0f;

  static void describe(TypeBuilder<UiPortrait>& t);

 private:
  friend class UiLayout;
  glm::vec3 landscapePosition_{0.0f};
  glm::vec2 landscapeSize_{0.0f};
  float landscapeFontSize_ = 0.0f;
  bool inPortrait_ = false;
};

}  // namespace exhibit
