#pragma once
#include <vector>

#include "behaviour/common/object_group.h"
#include "engine/core/component.h"
#include "engine/core/type_builder.h"
#include "engine/ui/pointer_event_data.h"

namespace exhibit {

class Scene;
class UiImage;

// The three mode buttons (learning, evaluation, menu). Each owns radial
// cool-down rings that fill while `coolingDown` is true and drain while it is
// false, one full ring per `waitTime` seconds; the button's click flips its
// own state, and the panel buttons set each other draining.

// ClickEvaluate (authored as CilckEvaluate): the evaluation button. Its press pauses the free orbit.
class ClickEvaluate : public Component {
 public:
  ObjectGroup items;
  std::vector<Ref<UiImage>> cooldown;
  std::vector<Ref<UiImage>> learninglevels;
  bool coolingDown = true;
  float waitTime = 30.0f;
  static inline Ref<ClickEvaluate> instance;

  static ClickEvaluate* Instance(Scene& scene);

  void update() override;
  void click();
  // UI pointer-down event: pauses the free orbit.
  void OnPointerDown(const PointerEventData& data);
  // Not subscribed to the pointer-up event: scene data calls it.
  void OnPointerUp(const PointerEventData& data);

  static void describe(TypeBuilder<ClickEvaluate>& t);
};

// ClickLearning (authored as CilckLearning): the learning button.
class ClickLearning : public Component {
 public:
  ObjectGroup items;
  std::vector<Ref<UiImage>> cooldown;
  std::vector<Ref<UiImage>> evaluationlevel;
  bool coolingDown = true;
  float waitTime = 30.0f;
  static inline Ref<ClickLearning> instance;

  static ClickLearning* Instance(Scene& scene);

  void update() override;
  void click();

  static void describe(TypeBuilder<ClickLearning>& t);
};

// ClickMenu (authored as CilckMenu): the menu button. While draining with any extra ring not yet
// empty it keeps both panel buttons draining; its press resumes the orbit.
class ClickMenu : public Component {
 public:
  ObjectGroup items;
  std::vector<Ref<UiImage>> cooldown;
  std::vector<Ref<UiImage>> cooldownExtra;
  ObjectGroup alphadown;
  bool coolingDown = true;
  float waitTime = 30.0f;

  void update() override;
  void click();
  void OnPointerDown(const PointerEventData& data);
  void OnPointerUp(const PointerEventData& data);

  static void describe(TypeBuilder<ClickMenu>& t);
};

}  // namespace exhibit
