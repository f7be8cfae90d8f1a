#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/service.h"
#include "engine/core/transform.h"
#include "engine/ui/ui_rect.h"

namespace exhibit {

class Camera;
class GameObject;
class WidgetLabel;

// Widget labels drawn the legible way: with one of these in the scene (the
// first counts, read at load) every widget label is drawn facing the camera,
// as a screen rectangle centred on where its 3D rectangle's centre projects,
// whatever the orbit:
//
// - its text height follows the label's distance and scale (zoom) but stays
//   within [minScale, maxScale] times its front-view height (its projected
//   height the first time it was placed) and never below minFontSize pixels;
// - the rectangle is the text's box (text height / 0.6, the label's aspect),
//   grown to at least minTapSize pixels each way so that a finger can hit it;
// - it is moved inside the screen when it would leave it;
// - with `tidy`, labels are taken by priority (WidgetLabel::priority, higher
//   first, then file order); one that overlaps a label already placed, or a
//   shown UI text or control, moves up or down by up to two of its heights
//   to the nearest free place, and is hidden when there is none; a label
//   with `tidy` false stays as it is and the others give way to it;
// - with `fitText`, the rectangle is as wide as its text needs (estimated
//   from its characters, see label_geometry.h) on the lines its height
//   holds, instead of the label's aspect (a label with `tidy` false keeps
//   its aspect: it is laid out as authored);
// - with `clearLeaders`, a place is free only when the label's leader line
//   crosses no label or UI rect placed before it and no leader placed before
//   it, and its rect crosses none of those leaders;
// - with `searchScreen`, a label with a leader that finds no free place near
//   its own is put at the free place anywhere on the screen whose leader is
//   shortest (beside its part, above or below the others, or at a side of
//   the screen), and hidden only when the screen has none;
// - with `keepClear`, the screen rect of a box in that object's space
//   (keepClearSize, centred on its origin: the model) is avoided by every label
//   that can find a free place outside it; the others are placed as if it
//   were not there;
// - with `steady`, a label keeps last frame's place (as an offset from its
//   own, so that it rides with its part) while that place is still free by
//   the rules above and within its reach (its shifts, or the screen when it
//   may search), unless a free place's leader is less than half as long, by
//   more than two of its heights: a turning model does not make labels jump.
//
// That rectangle is what the web player draws and exactly what the widget
// event camera hit-tests for a label with a collider: the label's own 3D
// collider is not hit anywhere else. Without one of these, labels are drawn
// as their projected 3D rectangles and their colliders hit as any other.
class WidgetLabelLayout : public Component {
 public:
  float minScale = 0.7f;
  float maxScale = 1.5f;
  float minFontSize = 14.0f;  // screen pixels (CSS pixels in the web player)
  float minTapSize = 44.0f;
  bool tidy = true;
  bool fitText = false;
  bool clearLeaders = false;
  bool searchScreen = false;
  bool steady = false;
  Ref<Transform> keepClear;
  glm::vec3 keepClearSize{0.0f};

  static void describe(TypeBuilder<WidgetLabelLayout>& t);
};

struct PlacedLabel {
  const WidgetLabel* label = nullptr;
  ScreenRect rect;             // screen pixels, origin bottom-left
  float fontSize = 0.0f;       // text height, screen pixels
  glm::vec2 anchor{0.0f};      // the screen point the label points at
  float depth = 0.0f;          // along the camera's forward axis; <= 0 behind it
  bool hidden = false;         // tidied away
  bool tappable = false;       // has an enabled collider
  bool leader = false;         // tidied: a leader line is drawn from the rect to the anchor
};

// Places the scene's widget labels as WidgetLabelLayout says, through the
// main camera. Nothing is kept between calls but the storage, each label's
// front-view height and (for `steady`) each label's last place.
class LabelPlacer : public SceneService {
 public:
  // Whether the scene asks for legible labels (has a WidgetLabelLayout).
  bool active() const { return settings_.get() != nullptr; }
  // Every enabled widget label with a text, in scene order; empty when not
  // active or without a main camera. Valid until the next call.
  const std::vector<PlacedLabel>& place(Scene& scene);
  // The placed, shown, tappable label containing a screen point (the nearest
  // when several do), or null.
  GameObject* labelAt(Scene& scene, glm::vec2 screenPoint);
  // The placed label of an object, or null (after place()).
  const PlacedLabel* placedFor(const GameObject& object) const;

  void onLoaded(Scene& scene) override;
  // With `steady`, the last places move on once a frame, at its end, so that
  // how often a frame is placed (drawn, tapped) changes nothing.
  void onPhase(FramePhase phase, Scene& scene) override;

 private:
  bool isFree(const ScreenRect& r, glm::vec2 anchor, size_t placedCount, bool avoidClear) const;
  bool placeOne(size_t k, const ScreenRect& base, bool avoid, glm::vec2 screen, int& searched);
  bool holdPlace(size_t k, const ScreenRect& base, bool found, bool avoided, glm::vec2 screen);
  uint64_t tidyInputsHash() const;
  struct Held {
    const WidgetLabel* label = nullptr;
    glm::vec2 offset{0.0f};  // of its rect's centre from its own place's
    bool shown = false;
  };
  std::vector<Held> held_;  // by index in placed_, the places at the last frame's end
  bool advance_ = false;    // this call's places become held_
  uint64_t heldVersion_ = 0, lastHeldVersion_ = 0;
  uint64_t lastInputs_ = 0;
  std::vector<PlacedLabel> lastTidied_;  // the last tidying's answer, for unchanged inputs
  ScreenRect clearRect_;
  bool hasClear_ = false;
  Ref<WidgetLabelLayout> settings_;
  std::vector<PlacedLabel> placed_;
  std::vector<size_t> order_;
  std::vector<ScreenRect> uiRects_;
};

}  // namespace exhibit
