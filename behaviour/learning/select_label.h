#pragma once
#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_builder.h"

namespace exhibit {

class Font;
class GetLanguage;
class WidgetLabel;

// KV_Data.SelectLabel: one tappable part label of the labels view. A tap
// selects it: every label takes the normal colour, this one its selected
// colour, and its description, the description background and the shared
// caption are shown; the caption takes over the label's text and its
// localization key, so later language changes keep it in step.
class SelectLabel : public Component {
 public:
  Ref<WidgetLabel> mLabel;
  Ref<WidgetLabel> mlablename;
  Ref<WidgetLabel> mLabelEng;
  Ref<WidgetLabel> mLabelHin;
  glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
  glm::vec4 color1{0.0f, 0.0f, 0.0f, 0.0f};
  Ref<Component> mWidget;  // any widget: "#id:engine.Sprite", "#id:engine.WidgetLabel"
  Ref<GetLanguage> sslLanguage;
  int id = 0;
  float rotangle = 0.0f;
  Font* English = nullptr;
  Font* Hindi = nullptr;

  void start() override;
  // Tap handler (the widget toolkit's "OnClick").
  void OnClick();
  // Plays the heart animation half a second later and hides this label's
  // highlight; scene data starts it by name.
  Routine AnimationPlay();

  static void describe(TypeBuilder<SelectLabel>& t);
};

// KV_Data.SelectHighlight: a highlight button; a tap only writes its log line.
class SelectHighlight : public Component {
 public:
  int id = 0;

  void OnClick();

  static void describe(TypeBuilder<SelectHighlight>& t);
};

// KV_Data.TextHighlight: marks a text-highlight object for the labels manager.
class TextHighlight : public Component {
 public:
  static void describe(TypeBuilder<TextHighlight>& t);
};

// Description: marks a description panel; the labels manager addresses the
// panel of label i as its mDescription[i].
class Description : public Component {
 public:
  static void describe(TypeBuilder<Description>& t);
};

}  // namespace exhibit
