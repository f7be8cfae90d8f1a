// The lesson and the starter laid out for a phone, a tablet and a desktop,
// in English and Arabic, as the snapshot gives them to the page: every text
// at least 14 px, every control at least 44 x 44 px, texts and controls on
// the screen and apart, labels legible and tappable where they are drawn,
// the menu off the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "behaviour/localization/localization_manager.h"
#include "behaviour/view/object_orbit_clamped.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "engine/widgets/event_camera_service.h"
#include "engine/widgets/label_geometry.h"
#include "engine/widgets/widget_label.h"
#include "player/web/snapshot.h"

namespace exhibit {
namespace {

using namespace web::layout;

// The snapshot is a run of 32-bit words, with floats stored by their bits. Copying the bytes keeps
// the bits: 0x3F800000 gives 1.0, where a plain conversion would give 1065353216.
float asFloat(uint32_t w) {
  float f;
  std::memcpy(&f, &w, sizeof f);
  return f;
}

// A rectangle in screen pixels, with a name used only in failure messages.
struct Box {
  std::string what;
  float x, y, w, h;
  // Boxes may share up to `tol` pixels before they count as overlapping. A box ending at x = 100
  // does not overlap one starting at 99.6 (99.6 + 0.5 is past 100), but does overlap one starting
  // at 99.4, if they also meet in y.
  bool overlaps(const Box &o, float tol = 0.5f) const {
    return x + tol < o.x + o.w && o.x + tol < x + w && y + tol < o.y + o.h && o.y + tol < y + h;
  }
};

struct Screen {
  const char *name;
  glm::ivec2 size;
};
// Phone and tablet are portrait, the desktop landscape. Only the phone is under 500 px wide, which
// the leader test uses to ask for fewer labels.
const Screen kScreens[] = {{"phone", {390, 844}}, {"tablet", {820, 1180}}, {"desktop", {1440, 900}}};

// Loads with the web platform set, as the page would have it. A failed load is recorded here, and
// the callers assert on the pointer.
std::unique_ptr<Scene> loadModule(const std::string &folder) {
  LoadOptions options;
  options.settings = Json{{"platform", "WebGLPlayer"}};
  LoadResult loaded = loadScene(std::string(EXHIBIT_SOURCE_DIR) + "/" + folder, options);
  EXPECT_TRUE(loaded.ok()) << formatErrors(loaded.errors);
  return std::move(loaded.scene);
}

// Steps a fixed 1/60 s a frame, so the waits count scene time and not real time: the default 90
// frames are 1.5 s, and 240 are 4 s.
void settle(Scene &scene, int frames = 90) {
  for (int i = 0; i < frames; ++i) scene.frame(1.0f / 60);
}

// Checks the UI of the snapshot as it is now; `where` names the state.
void checkUi(Scene &scene, const std::string &where) {
  web::Snapshot snap;
  snap.attach(scene);
  // Built after attaching and without running a frame, so it shows the scene as the caller left
  // it.
  snap.build(scene);
  const uint32_t *h = snap.header();
  const float width = asFloat(h[kScreenWidth]), height = asFloat(h[kScreenHeight]);
  std::vector<Box> boxes;
  const auto &ui = snap.ui();
  // Records lie end to end in one array of words, so `at` moves a whole stride each time.
  for (size_t at = 0; at < ui.size(); at += kUStride) {
    const uint32_t *rec = ui.data() + at;
    const uint32_t kind = rec[kUKind];
    Box b{std::string(), asFloat(rec[kURect]), asFloat(rec[kURect + 1]), asFloat(rec[kURect + 2]),
          asFloat(rec[kURect + 3])};
    // Only names the box for messages: by id if it has one, else by name. A record whose object is
    // not found keeps an empty name and is still measured.
    if (Object *o = ObjectTable::get().find(Handle{rec[kUId], rec[kUGen]}))
      if (auto *g = dynamic_cast<GameObject *>(o)) b.what = g->id().empty() ? g->name : "#" + g->id();
    const bool control = (kind & (4u | 8u)) != 0;
    // An empty text takes no part. Bit 16 also keeps a text out of the screen and overlap checks,
    // while its font size is still checked below.
    const bool text = (kind & 2u) && !(kind & 16u) && rec[kUTextLength] > 0;
    // A control faded out (a closed radial menu's buttons) is not seen.
    if ((kind & 1u) && asFloat(rec[kUImageColor + 3]) < 0.05f) continue;
    if ((kind & 2u) && rec[kUTextLength] > 0) {
      EXPECT_GE(asFloat(rec[kUFontSize]), 14.0f) << where << ": the text of " << b.what;
    }
    if (control) {
      EXPECT_GE(b.w, 44.0f) << where << ": " << b.what;
      EXPECT_GE(b.h, 44.0f) << where << ": " << b.what;
    }
    // Records that are neither, such as plain pictures, may leave the screen or lie under others,
    // so they go no further.
    if (!control && !text) continue;
    // Half a pixel of slack on each side allows for rounding.
    EXPECT_TRUE(b.x >= -0.5f && b.y >= -0.5f && b.x + b.w <= width + 0.5f && b.y + b.h <= height + 0.5f)
        << where << ": " << b.what << " at " << b.x << ", " << b.y << " size " << b.w << " x " << b.h << " leaves the "
        << width << " x " << height << " screen";
    boxes.push_back(b);
  }
  // Marks where the UI boxes end and the labels begin; the pair loop at the end depends on it.
  const size_t uiBoxes = boxes.size();
  // Shown labels take part too: no label under a text or a control.
  const auto& labels = snap.labels();
  for (size_t at = 0; at < labels.size(); at += kLStride) {
    const uint32_t* rec = labels.data() + at;
    // Skips labels of another kind, those not in front of the camera (depth 0 or less) and those
    // flagged as hidden.
    if (rec[kLKind] != 1 || asFloat(rec[kLDepth]) <= 0.0f || (rec[kLFlags] & 1u)) continue;
    Box b{"label", asFloat(rec[kLRect]), asFloat(rec[kLRect + 1]), asFloat(rec[kLRect + 2]), asFloat(rec[kLRect + 3])};
    if (Object* o = ObjectTable::get().find(Handle{rec[kLId], rec[kLGen]}))
      if (auto* g = dynamic_cast<GameObject*>(o)) b.what = "label #" + g->id();
    boxes.push_back(b);
  }
  // Compares UI with UI and UI with labels, but not labels with each other. With 5 UI boxes and 3
  // labels, i = 4 is compared with 5 to 7, while i = 5 starts at 8 and has no partner. Labels are
  // held apart from each other in the legibility test.
  for (size_t i = 0; i < boxes.size(); ++i)
    for (size_t j = std::max(i + 1, i < uiBoxes ? i + 1 : boxes.size()); j < boxes.size(); ++j)
      EXPECT_FALSE(boxes[i].overlaps(boxes[j])) << where << ": " << boxes[i].what << " overlaps " << boxes[j].what;
}

// Calls the button directly, with no pointer and no hit test, so the check that it is active
// stands in for its being reachable. A failed assert leaves this function only.
void click(Scene &scene, const char *id) {
  GameObject *o = scene.objectById(id);
  ASSERT_NE(o, nullptr) << id;
  ASSERT_TRUE(o->activeInHierarchy()) << id;
  o->getComponent<UiButton>()->click();
}

TEST(WebLayout, TheLessonFitsPhoneTabletAndDesktopInBothLanguages) {
  for (const Screen &screen : kScreens)
    for (const char *language : {"01?30", "30?01"}) {
      std::unique_ptr<Scene> scene = loadModule("samples/plant-cell");
      ASSERT_TRUE(scene);
      // The size is set after loading, so the frames that follow also have to bring the layout
      // over to the new screen.
      scene->setScreen(screen.size);
      settle(*scene, 10);
      LocalizationManager::Instance(*scene)->SetLanguage(language);
      settle(*scene, 240);  // the radial menu closes at the start
      const std::string at = std::string(screen.name) + " " + language;
      checkUi(*scene, at + " at the start");
      // The views are opened one after another in the same scene, so each check also covers
      // anything the view before left behind.
      for (const char *view : {"btn-process", "btn-explode", "btn-locate", "btn-names", "btn-assemble", "btn-labels"}) {
        click(*scene, view);
        settle(*scene, 120);
        checkUi(*scene, at + " after " + view);
      }
      // The locate quiz's answer indicator, as a wrong tap shows it.
      click(*scene, "btn-locate");
      settle(*scene, 120);
      // Switched on directly and checked before any frame runs, then switched off again so that it
      // does not count in the check of the open menu.
      scene->objectById("wrong")->setActive(true);
      checkUi(*scene, at + " with an answer shown");
      scene->objectById("wrong")->setActive(false);
      click(*scene, "menu");
      settle(*scene, 240);
      checkUi(*scene, at + " with the menu open");
    }
}

// The cell's walls' box (the layout's kept-clear box) as the front view
// shows it, against the closed menu: portrait screens put the menu beside
// the model, not over it.
TEST(WebLayout, TheMenuLeavesTheModelUncoveredOnPhoneAndTablet) {
  // The desktop goes through the same check as the two portrait screens.
  for (const Screen &screen : kScreens) {
    std::unique_ptr<Scene> scene = loadModule("samples/plant-cell");
    ASSERT_TRUE(scene);
    scene->setScreen(screen.size);
    settle(*scene, 240);
    const Transform &pivot = scene->objectById("pivot")->transform();
    Camera *camera = Camera::main(*scene);
    ASSERT_NE(camera, nullptr);
    // Starts as an empty box turned inside out, so the first corner sets both ends.
    glm::vec2 lo(INFINITY), hi(-INFINITY);
    for (int i = 0; i < 8; ++i) {
      // Each bit of i picks the side on one axis: i = 5 has bits 1 and 4 set and gives (4.2,
      // -2.65, 1.1).
      const glm::vec3 corner = glm::vec3(8.4f, 5.3f, 2.2f) * glm::vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
      // The corners are in the pivot's own space, so its place, turn and scale are included. For a
      // box wholly in front of the camera, the bounds of the eight projected corners enclose all
      // of it.
      const glm::vec2 at(camera->worldToScreen(pivot.transformPoint(corner)));
      lo = glm::min(lo, at);
      hi = glm::max(hi, at);
    }
    const ScreenRect menu = scene->objectById("menu")->getComponent<UiRect>()->screenRect();
    const Box model{"model", lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    const Box button{"menu", menu.min.x, menu.min.y, menu.size().x, menu.size().y};
    EXPECT_FALSE(model.overlaps(button)) << screen.name << ": the model spans y " << lo.y << ".." << hi.y << ", x " << lo.x
                                         << ".." << hi.x << "; the menu y " << menu.min.y << ".." << menu.max.y << ", x "
                                         << menu.min.x << ".." << menu.max.x;
  }
}

// Checks the starter once per screen, four seconds after the start, in the language it begins
// with.
TEST(WebLayout, TheStarterFitsPhoneTabletAndDesktop) {
  for (const Screen &screen : kScreens) {
    std::unique_ptr<Scene> scene = loadModule("samples/starter");
    ASSERT_TRUE(scene);
    scene->setScreen(screen.size);
    settle(*scene, 240);
    checkUi(*scene, screen.name);
  }
}

// A copy of one label record. `object` is null when the record's handle finds no GameObject, and
// `anchor` is the far end of the leader line.
struct ShownLabel {
  GameObject *object;
  Box box;
  float fontSize;
  bool hidden;
  bool tappable;
  glm::vec2 anchor;
};

// Unlike checkUi, this keeps hidden labels and only marks them, so callers have to skip them. The
// values are copied because the snapshot ends with this function; the object pointers stay good
// only while the scene keeps those objects.
std::vector<ShownLabel> labelsOf(Scene &scene) {
  web::Snapshot snap;
  snap.attach(scene);
  snap.build(scene);
  std::vector<ShownLabel> out;
  const auto &labels = snap.labels();
  for (size_t at = 0; at < labels.size(); at += kLStride) {
    const uint32_t *rec = labels.data() + at;
    if (rec[kLKind] != 1 || asFloat(rec[kLDepth]) <= 0.0f) continue;
    auto *object = dynamic_cast<GameObject *>(ObjectTable::get().find(Handle{rec[kLId], rec[kLGen]}));
    out.push_back({object,
                   {object ? "#" + object->id() : "?", asFloat(rec[kLRect]), asFloat(rec[kLRect + 1]),
                    asFloat(rec[kLRect + 2]), asFloat(rec[kLRect + 3])},
                   asFloat(rec[kLFontSize]),
                   (rec[kLFlags] & 1u) != 0,
                   rec[kLTappable] != 0,
                   {asFloat(rec[kLAnchor]), asFloat(rec[kLAnchor + 1])}});
  }
  return out;
}

// Sets the wanted and the current angles together. With only the wanted ones set, the controller
// would ease toward them and the single frame here would show a view part of the way. Zoom is the
// scale of the stage.
void turn(Scene &scene, float side, float up, float zoom) {
  auto *orbit = scene.objectById("pivot")->getComponent<ObjectOrbitClamped>();
  orbit->cameraRotSide = orbit->cameraRotSideCur = side;
  orbit->cameraRotUp = orbit->cameraRotUpCur = up;
  scene.objectById("stage")->transform().localScale = glm::vec3(zoom);
  scene.frame(1.0f / 60);
}

TEST(WebLayout, LessonLabelsStayLegibleAndAreTappedWhereTheyAreDrawn) {
  for (const Screen &screen : kScreens) {
    std::unique_ptr<Scene> scene = loadModule("samples/plant-cell");
    ASSERT_TRUE(scene);
    scene->setScreen(screen.size);
    settle(*scene, 240);
    std::map<GameObject *, float> front;
    // Font sizes in the untouched front view, hidden labels included, are the measure for the
    // turned views below.
    for (const ShownLabel &l : labelsOf(*scene)) front[l.object] = l.fontSize;
    ASSERT_GE(front.size(), 14u) << screen.name;
    int taps = 0;
    for (float side : {-40.0f, 0.0f, 50.0f})
      for (float up : {-20.0f, 25.0f})
        for (float zoom : {0.4f, 1.0f, 2.0f}) {
          // Three side angles, two heights and three zooms make 18 views on each screen.
          turn(*scene, side, up, zoom);
          const std::string at = std::string(screen.name) + " turned " + std::to_string(int(side)) + ", " +
                                 std::to_string(int(up)) + " zoom " + std::to_string(zoom);
          std::vector<ShownLabel> labels = labelsOf(*scene);
          for (const ShownLabel &l : labels) {
            if (l.hidden) continue;
            EXPECT_GE(l.fontSize, 14.0f) << at << " " << l.box.what;
            // A label that was not listed in the front view has no size to compare with, so only
            // the fixed minimum holds for it.
            if (front.count(l.object)) {
              EXPECT_GE(l.fontSize, 0.7f * front[l.object] - 0.01f) << at << " " << l.box.what;
              // Size may vary between 0.7 and 1.5 times the front view's, but not under 14 px: a
              // 20 px label may be 14 to 30 px. The max keeps the upper limit from falling under
              // that minimum, as 1.5 times 8 px would.
              EXPECT_LE(l.fontSize, std::max(1.5f * front[l.object], 14.0f) + 0.01f) << at << " " << l.box.what;
            }
            // Just under 44, so that float rounding does not fail a label of exactly the least
            // size.
            EXPECT_GE(l.box.w, 43.99f) << at << " " << l.box.what;
            EXPECT_GE(l.box.h, 43.99f) << at << " " << l.box.what;
            EXPECT_TRUE(l.box.x >= -0.5f && l.box.y >= -0.5f && l.box.x + l.box.w <= screen.size.x + 0.5f &&
                        l.box.y + l.box.h <= screen.size.y + 0.5f)
                << at << " " << l.box.what;
            for (const ShownLabel &o : labels)
              if (&o != &l && !o.hidden) {
                EXPECT_FALSE(l.box.overlaps(o.box)) << at << " " << l.box.what << " " << o.box.what;
              }
            if (!l.tappable) continue;
            // What the event camera hits at the centre of the drawn label.
            const glm::vec2 centre{l.box.x + l.box.w / 2, l.box.y + l.box.h / 2};
            // The hit test must find the label's own object at the centre of its drawn box, so
            // drawing and tapping have to agree on where the label is.
            EXPECT_EQ(scene->service<EventCameraService>()->hitAt(*scene, centre), l.object) << at << " " << l.box.what;
            ++taps;
          }
        }
    // Keeps the loops from passing with next to nothing tappable: over 18 views it asks for a
    // little more than one label a view.
    EXPECT_GT(taps, 20) << screen.name;
  }
}

// The lesson's part labels at the start and turned: on every screen the
// parts a first lesson needs are all labelled, a phone shows most of the
// others, and no leader line runs over another label or across another
// leader (what the browser test measures on the drawn page).
TEST(WebLayout, LessonLeadersCrossNoLabelAndNoOtherLeader) {
  const char *core[] = {"label-cellwall", "label-membrane", "label-cytoplasm", "label-nucleus",
                        "label-chloroplast", "label-vacuole", "label-mitochondrion"};
  for (const Screen &screen : kScreens)
    for (const char *language : {"01?30", "30?01"}) {
      std::unique_ptr<Scene> scene = loadModule("samples/plant-cell");
      ASSERT_TRUE(scene);
      scene->setScreen(screen.size);
      settle(*scene, 10);
      LocalizationManager::Instance(*scene)->SetLanguage(language);
      settle(*scene, 240);
      for (float side : {0.0f, -40.0f, 50.0f}) {
        // Only the turn to 50 is also tilted, by 25; the other two stay level.
        turn(*scene, side, side > 0 ? 25.0f : 0.0f, 1.0f);
        const std::string at = std::string(screen.name) + " " + language + " turned " + std::to_string(int(side));
        std::vector<ShownLabel> labels = labelsOf(*scene);
        // Points into `labels`, which must not change while these pointers are in use.
        std::vector<const ShownLabel *> shown;
        for (const ShownLabel &l : labels)
          if (!l.hidden) shown.push_back(&l);
        int parts = 0;
        // rfind from position 0 matches only at the start of the id, so this counts the ids that
        // begin with label-.
        for (const ShownLabel *l : shown) parts += l->object && l->object->id().rfind("label-", 0) == 0;
        // Counts and core labels are required only in the front view, since a turned model may
        // hide some.
        if (side == 0.0f) {
          EXPECT_GE(parts, screen.size.x < 500 ? 10 : 14) << at;
          for (const char *id : core)
            EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const ShownLabel *l) { return l->object && l->object->id() == id; }))
                << at << " " << id;
        }
        const auto rect = [](const ShownLabel &l) { return ScreenRect{{l.box.x, l.box.y}, {l.box.x + l.box.w, l.box.y + l.box.h}}; };
        for (const ShownLabel *l : shown) {
          if (!hasLeader(rect(*l), l->anchor)) continue;
          const glm::vec2 start = leaderStart(rect(*l), l->anchor);
          // Goes over each ordered pair, because a leader of one label crossing the other's box
          // says nothing about the reverse.
          for (const ShownLabel *o : shown) {
            if (o == l) continue;
            EXPECT_FALSE(segmentCrossesRect(start, l->anchor, rect(*o))) << at << " " << l->box.what << " over " << o->box.what;
            // Both pointers go into the same vector, so comparing them is comparing positions. Two
            // leaders cross or not whichever comes first, so each pair is tested once.
            if (o > l && hasLeader(rect(*o), o->anchor)) {
              EXPECT_FALSE(segmentsCross(start, l->anchor, leaderStart(rect(*o), o->anchor), o->anchor))
                  << at << " " << l->box.what << " and " << o->box.what;
            }
          }
        }
      }
    }
}

TEST(WebLayout, ATapOnTheCentreOfADrawnLabelSelectsIt) {
  int total = 0;
  for (const Screen &screen : kScreens) {
    std::unique_ptr<Scene> scene = loadModule("samples/plant-cell");
    ASSERT_TRUE(scene);
    scene->setScreen(screen.size);
    settle(*scene, 240);
    turn(*scene, 50.0f, 25.0f, 1.5f);
    settle(*scene, 5);
    Input &input = *scene->service<Input>();
    int selected = 0;
    // Keeps the objects and not their boxes, as the boxes may move with each selection.
    std::vector<GameObject *> shown;
    for (const ShownLabel &l : labelsOf(*scene))
      if (!l.hidden && l.tappable) shown.push_back(l.object);
    for (GameObject *object : shown) {
      // A selection may turn the model: the label is found where it is drawn
      // now.
      const ShownLabel *now = nullptr;
      // Declared outside the search loop because `now` points into it until the tap is done.
      std::vector<ShownLabel> labels = labelsOf(*scene);
      for (const ShownLabel &l : labels)
        if (l.object == object && !l.hidden) now = &l;
      // A label that an earlier selection has hidden is passed over, not counted as a failure.
      if (!now) continue;
      const glm::vec2 centre{now->box.x + now->box.w / 2, now->box.y + now->box.h / 2};
      // A tap is a finger that comes down and lifts at the same point in two frames running.
      for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
        Touch t;
        t.fingerId = 0;
        t.phase = phase;
        t.position = centre;
        input.feed().touches = {t};
        scene->frame(1.0f / 60);
      }
      // A frame without touches ends the tap, so the next label starts with a new finger.
      input.feed().touches.clear();
      scene->frame(1.0f / 60);
      // The lesson's selection shows the label's name in the caption.
      auto *caption = scene->objectById("caption")->getComponent<WidgetLabel>();
      // Comparing with the tapped label's own text also shows that no neighbour was selected in
      // its place.
      EXPECT_EQ(caption->text, object->getComponent<WidgetLabel>()->text) << screen.name << " " << now->box.what;
      ++selected;
    }
    EXPECT_GE(selected, 1) << screen.name;
    total += selected;
  }
  // One selection on each screen would give only 3, so at least one screen has to manage more.
  EXPECT_GE(total, 6);
}

}  // namespace
}  // namespace exhibit
