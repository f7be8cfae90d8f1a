#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "behaviour/common/object_group.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/type_builder.h"
#include "engine/ui/ui_button.h"

namespace exhibit {

using ButtonList = std::vector<Ref<UiButton>>;

// RadialMenu: a UI button that fans its child buttons out over a quarter
// circle (from the left of the menu up to above it) when pressed and folds
// them back when pressed again. Background images fade in with the menu and
// a set of extra buttons fades out when it closes. Each toggle starts one
// MoveButtons routine; routines are never cancelled, so after quick toggles
// several run side by side toward the newest goals.
class RadialMenu : public Component {
 public:
  ButtonList childButtons;
  bool open = false;
  int buttondistance = 0;
  std::vector<glm::vec2> buttonGoalPos;
  std::vector<glm::vec2> buttonGoalPos1;
  float speed = 2.0f;
  bool runonce = false;
  ObjectGroup mBG;
  ButtonList childButtonsExtra;

  void start() override;
  void OpenMenu();
  Routine MoveButtons();

  static void describe(TypeBuilder<RadialMenu>& t);
};

// RadialSecond: RadialMenu without the extra buttons: no "open" log line, no
// extra fade, and children are hidden on close without touching their pivots.
class RadialSecond : public Component {
 public:
  ButtonList childButtons;
  ButtonList childButtonsEXTRA;
  bool open = false;
  int buttondistance = 0;
  std::vector<glm::vec2> buttonGoalPos;
  float speed = 2.0f;
  bool runonce = false;
  ObjectGroup mBG;

  void start() override;
  void OpenMenu();
  Routine MoveButtons();

  static void describe(TypeBuilder<RadialSecond>& t);
};

}  // namespace exhibit
