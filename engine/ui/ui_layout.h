#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/object.h"
#include "engine/core/service.h"
#include "engine/ui/ui_rect.h"

namespace exhibit {

class UiScaler;

// Maps the UI's reference pixels to screen pixels as the scene's UiScaler
// says (see ui_scaler.h): screen = offset + scale * reference, then, when
// mirrored, x becomes screenWidth - x. Without a scaler the map is the
// identity, so a module that authors none draws exactly as before; with
// one, a screen equal to the reference resolution maps exactly too.
class UiLayout : public SceneService {
 public:
  float scale() const { return scale_; }
  glm::vec2 offset() const { return offset_; }
  bool mirrored() const { return mirrored_; }
  bool portrait() const { return portrait_; }
  // The current language code as the localization layer last reported it.
  const std::string& language() const { return language_; }
  // Whether `code` is right to left for this module (its scaler's list, or
  // "30" without a scaler).
  bool rightToLeft(const std::string& code) const;

  // The id of the view button clicked last ("" before any): see UiButton::view.
  const std::string& view() const { return view_; }
  void setView(const std::string& id) { view_ = id; }

  ScreenRect toScreen(const ScreenRect& reference) const;
  glm::vec2 toScreen(glm::vec2 reference) const;
  // The inverse: the reference point drawn at a screen point (for UI placed
  // at a 3D object's screen position).
  glm::vec2 toReference(glm::vec2 screen) const;

  // The localization layer reports the language it switched to; the UI is
  // mirrored for a right-to-left one when the scaler asks for it.
  void setLanguage(Scene& scene, const std::string& code);

  void onLoaded(Scene& scene) override;
  void onScreenChanged(Scene& scene) override;

 private:
  void relayout(Scene& scene);
  void applyPortrait(Scene& scene, bool portrait);

  Ref<UiScaler> scaler_;
  glm::vec2 loadedScreen_{0.0f};
  float scale_ = 1.0f;
  glm::vec2 offset_{0.0f};
  float width_ = 0.0f;
  bool mirrored_ = false;
  bool portrait_ = false;
  std::string language_;
  std::string view_;
};

}  // namespace exhibit
