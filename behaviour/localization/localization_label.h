#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class Font;
class GameObject;
class LocalizationManager;
class SdfText;
class UiText;
class WidgetLabel;

// Vendrake.Localization.LocalizationLabel: shows the current language's text
// for `key` in a widget label, a UI text and/or a distance-field text (by
// default those on its own object), with the language's fonts, and moves a
// widget label's pivot to the reading side of a right-to-left pair. It
// refreshes at the end of each frame in which it is enabled and on every
// language change, enabled or not, until it is destroyed.
class LocalizationLabel : public Component {
 public:
  std::string key;
  Ref<WidgetLabel> m_WidgetLabel;
  Ref<UiText> m_UiTextLabel;
  Ref<SdfText> m_SdfTextLabel;

  // Fills each unset text component from the label's own object.
  void GetLabel();
  // Waits for the end of the frame, then refreshes once.
  Routine SetText();
  // The refresh: text and fonts from the manager; `font` is not needed.
  void OnLocalize(Font* font = nullptr);
  // Left and right pivots of the top and middle rows, swapped to the
  // current language's side ("01" left, "30" right).
  void WidgetAlignment();

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

  static void describe(TypeBuilder<LocalizationLabel>& t);

 private:
  // OnLocalize for scene data, which has no font to pass (and needs none).
  void refreshNow() { OnLocalize(nullptr); }
  Ref<LocalizationManager> subscribedTo_;
};

// Vendrake.Localization.LocalizationButton: a click swaps the manager's
// language pair; the indicators whose names contain the language that the
// next click switches to are shown, the others hidden.
class LocalizationButton : public Component {
 public:
  std::vector<Ref<GameObject>> m_LngCodes;

  void SetLngCodes();
  void OnClick();

  void start() override;

  static void describe(TypeBuilder<LocalizationButton>& t);
};

// Vendrake.Localization.LocalizationAlignment: a marker kept for scene data;
// it does nothing.
class LocalizationAlignment : public Component {
 public:
  static void describe(TypeBuilder<LocalizationAlignment>& t);
};

// Vendrake.Localization.TransformAlignment: a position per language code,
// kept for scene data; nothing reads it.
struct TransformAlignment {
  std::string languageCode;
  glm::vec3 position{0.0f};

  static void describe(TypeBuilder<TransformAlignment>& t);
};

}  // namespace exhibit
