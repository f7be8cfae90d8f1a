/*
 * Computes the map from reference to screen pixels and keeps it in `scale_`, `offset_`, `width_`
 * and `mirrored_`, which the conversions read. Loading, a screen change and a new language all
 * lead to `relayout`, which also switches `UiPortrait` objects between their two placements. The
 * conversions hold the result of the last `relayout`, so a change to the scaler's fields shows
 * only after the next one.
 */
#include "engine/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_scaler.h"
#include "engine/ui/ui_text.h"

namespace exhibit {

bool UiLayout::rightToLeft(const std::string& code) const {
  if (const UiScaler* s = scaler_.get()) {
    const auto& list = s->rightToLeftLanguages;
    return std::find(list.begin(), list.end(), code) != list.end();
  }
  return code == "30";
}

ScreenRect UiLayout::toScreen(const ScreenRect& r) const {
  ScreenRect out{offset_ + scale_ * r.min, offset_ + scale_ * r.max};
  // Mirroring swaps the sides, so the new min comes from the old max: on a screen 800 wide, x from
  // 100 to 300 becomes 500 to 700.
  if (mirrored_) {
    const float lo = width_ - out.max.x, hi = width_ - out.min.x;
    out.min.x = lo;
    out.max.x = hi;
  }
  return out;
}

glm::vec2 UiLayout::toScreen(glm::vec2 p) const {
  glm::vec2 out = offset_ + scale_ * p;
  if (mirrored_) out.x = width_ - out.x;
  return out;
}

glm::vec2 UiLayout::toReference(glm::vec2 p) const {
  // Undoes the steps of `toScreen` in reverse order, the mirror first.
  if (mirrored_) p.x = width_ - p.x;
  return (p - offset_) / scale_;
}

void UiLayout::setLanguage(Scene& scene, const std::string& code) {
  if (code == language_) return;
  language_ = code;
  relayout(scene);
}

void UiLayout::onLoaded(Scene& scene) {
  // Kept from load as the reference for a scaler without a usable resolution, so later screen
  // changes scale against it.
  loadedScreen_ = glm::vec2(scene.settings().screen);
  scaler_ = nullptr;
  if (TypeOf<UiScaler>::info)
    for (Component* c : scene.componentsOf<UiScaler>()) {
      scaler_ = static_cast<UiScaler*>(c);
      break;
    }
  relayout(scene);
}

void UiLayout::onScreenChanged(Scene& scene) { relayout(scene); }

void UiLayout::relayout(Scene& scene) {
  const glm::vec2 screen = glm::vec2(scene.settings().screen);
  width_ = screen.x;
  const UiScaler* s = scaler_.get();
  if (!s) {
    scale_ = 1.0f;
    offset_ = glm::vec2(0.0f);
    mirrored_ = false;
    return;
  }
  mirrored_ = s->mirrorRightToLeft && rightToLeft(language_);
  const bool portrait = s->portraitReferenceResolution.x > 0 && s->portraitReferenceResolution.y > 0 && screen.y > screen.x;
  // Done before the constant-size return below, so portrait placements apply in every scale mode.
  applyPortrait(scene, portrait);
  if (s->scaleMode == UiScaleMode::ConstantPixelSize) {
    scale_ = std::isfinite(s->scaleFactor) && s->scaleFactor > 0 ? s->scaleFactor : 1.0f;
    offset_ = glm::vec2(0.0f);
    return;
  }
  glm::vec2 reference = portrait ? s->portraitReferenceResolution : s->referenceResolution;
  if (!(reference.x > 0 && reference.y > 0)) reference = loadedScreen_;
  const glm::vec2 ratio = screen / reference;
  switch (s->screenMatchMode) {
    case UiScreenMatchMode::Expand: scale_ = std::min(ratio.x, ratio.y); break;
    case UiScreenMatchMode::Shrink: scale_ = std::max(ratio.x, ratio.y); break;
    case UiScreenMatchMode::MatchWidthOrHeight: {
      const float m = std::clamp(std::isfinite(s->match) ? s->match : 0.0f, 0.0f, 1.0f);
      // Blends the logarithms of the ratios: 4 and 1 with a match of 0.5 give a scale of 2, where
      // a plain average would give 2.5.
      scale_ = std::exp2(std::log2(ratio.x) * (1.0f - m) + std::log2(ratio.y) * m);
      break;
    }
  }
  // `toReference` divides by the scale, so it must stay finite and above 0.
  if (!(std::isfinite(scale_) && scale_ > 0)) scale_ = 1.0f;
  // Centres the scaled reference: 800x600 on a 1000x600 screen with Expand has scale 1 and offset
  // (100, 0).
  offset_ = (screen - reference * scale_) * 0.5f;
}

void UiLayout::applyPortrait(Scene& scene, bool portrait) {
  // Acts only on a change of orientation; each object's `inPortrait_` then keeps portrait values
  // from being saved as its landscape ones.
  if (portrait == portrait_) return;
  portrait_ = portrait;
  if (!TypeOf<UiPortrait>::info) return;
  for (Component* c : scene.componentsOf<UiPortrait>()) {
    auto* p = static_cast<UiPortrait*>(c);
    if (p->inPortrait_ == portrait) continue;
    Transform& t = p->transform();
    UiRect* rect = p->gameObject().getComponent<UiRect>();
    UiText* text = p->gameObject().getComponent<UiText>();
    if (portrait) {
      // Saved at each switch to portrait, so the way back restores the landscape values last in
      // use.
      p->landscapePosition_ = glm::vec3(t.localPosition);
      if (rect) p->landscapeSize_ = rect->size;
      if (text) p->landscapeFontSize_ = text->fontSize;
      t.localPosition = glm::vec3(p->position.x, p->position.y, p->landscapePosition_.z);
      if (rect && p->size.x > 0 && p->size.y > 0) rect->size = p->size;
      if (text && p->fontSize > 0) text->fontSize = p->fontSize;
    } else {
      t.localPosition = p->landscapePosition_;
      if (rect) rect->size = p->landscapeSize_;
      if (text) text->fontSize = p->landscapeFontSize_;
    }
    p->inPortrait_ = portrait;
  }
}

}  // namespace exhibit
