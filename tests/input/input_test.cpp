/*
 * Feeds made-up touches, buttons, pointer moves and axes to a scene's input service and checks
 * what components would read from it. A test writes to the feed, runs a frame, and only then
 * reads, because the frame turns the feed into the snapshot that the getters answer from. Down and
 * up edges and position deltas compare one frame with the one before, so the order of frames
 * within a test matters and table rows build on the rows above them. Settings are fixed when a
 * scene is made, so a test that needs others replaces the scene first.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "test_support/allocation_counter.h"

namespace exhibit {
namespace {

struct InputTest : testing::Test {
  std::unique_ptr<Scene> scene;
  // Replacing the scene destroys the old one along with its input history. The accessors below
  // look the service up on each call, so they stay right after this, but a reference kept from
  // before would dangle.
  void make(SceneSettings settings = {}) { scene = std::make_unique<Scene>(settings); }
  void SetUp() override { make(); }
  Input& input() { return *scene->service<Input>(); }
  InputFeed& feed() { return input().feed(); }
  void frame() { scene->frame(1.0f / 60); }
  // Sets the whole touch list and runs one frame, so other feed values meant for that same frame
  // must be set before the call. The list stays in the feed afterwards.
  void touches(std::vector<Touch> list) {
    feed().touches = std::move(list);
    frame();
  }
};

TEST_F(InputTest, TouchDeltasFollowEachFingerAndEndedTouchesStayListedForTheirFrame) {
  touches({{0, TouchPhase::Began, {100, 100}}, {1, TouchPhase::Began, {500, 300}}});
  ASSERT_EQ(input().touchCount(), 2);
  EXPECT_EQ(input().getTouch(0).deltaPosition, glm::vec2(0, 0));

  // Listed in the other order: each delta is from the same finger's last position.
  touches({{1, TouchPhase::Moved, {510, 290}}, {0, TouchPhase::Moved, {103, 104}}});
  // Index 0 is the first touch listed, not finger 0: here it is finger 1, which went from (500,
  // 300) to (510, 290).
  EXPECT_EQ(input().getTouch(0).deltaPosition, glm::vec2(10, -10));
  EXPECT_EQ(input().getTouch(1).deltaPosition, glm::vec2(3, 4));

  touches({{0, TouchPhase::Ended, {103, 110}}, {1, TouchPhase::Stationary, {510, 290}}});
  ASSERT_EQ(input().touchCount(), 2) << "an ended touch is counted in its frame";
  EXPECT_EQ(input().getTouch(0).phase, TouchPhase::Ended);
  EXPECT_EQ(input().getTouch(0).deltaPosition, glm::vec2(0, 6));

  // Finger 0 ended in the last frame and is no longer listed, so finger 1 moves up to index 0.
  touches({{1, TouchPhase::Canceled, {510, 290}}});
  ASSERT_EQ(input().touchCount(), 1);
  EXPECT_EQ(input().getTouch(0).phase, TouchPhase::Canceled);
  touches({});
  EXPECT_EQ(input().touchCount(), 0);
}

TEST_F(InputTest, AFeedLeftAloneKeepsAFingerDownAndThenGone) {
  // Rows run in order on one finger. The phase seen depends on the finger's state as well as on
  // the phase given: a repeated Began reads Stationary at the same place and Moved once x goes
  // from 10 to 12.
  struct Case {
    TouchPhase given;
    glm::vec2 at;
    int count;
    // Not checked when count is 0, since there is then no touch to ask for.
    TouchPhase seen;
  };
  const Case cases[] = {
      {TouchPhase::Began, {10, 10}, 1, TouchPhase::Began},
      {TouchPhase::Began, {10, 10}, 1, TouchPhase::Stationary},  // began again while down
      {TouchPhase::Began, {12, 10}, 1, TouchPhase::Moved},
      {TouchPhase::Ended, {12, 10}, 1, TouchPhase::Ended},
      {TouchPhase::Ended, {12, 10}, 0, TouchPhase::Ended},       // ended again: gone
      {TouchPhase::Ended, {12, 10}, 0, TouchPhase::Ended},
      {TouchPhase::Began, {50, 50}, 1, TouchPhase::Began},       // a new press of the same finger
  };
  int step = 0;
  for (const Case& c : cases) {
    touches({{0, c.given, c.at}});
    ASSERT_EQ(input().touchCount(), c.count) << "step " << step;
    if (c.count) {
      EXPECT_EQ(input().getTouch(0).phase, c.seen) << "step " << step;
    }
    ++step;
  }
}

TEST_F(InputTest, ButtonsHaveHeldDownAndUpEdges) {
  make(SceneSettings{.pointerFromTouch = false});
  struct Case {
    bool b0, b1;
    // Each edge lasts one frame and belongs to one button. In the third row button 0 goes up while
    // button 1 merely stays held; in the fourth only button 1 has an up edge, as button 0 was
    // already released.
    bool held0, down0, up0, held1, down1, up1;
  };
  const Case cases[] = {
      {true, false, true, true, false, false, false, false},
      {true, true, true, false, false, true, true, false},
      {false, true, false, false, true, true, false, false},
      {false, false, false, false, false, false, false, true},
      {false, false, false, false, false, false, false, false},
  };
  int step = 0;
  for (const Case& c : cases) {
    feed().buttons = {c.b0, c.b1, false};
    frame();
    EXPECT_EQ(input().getMouseButton(0), c.held0) << step;
    EXPECT_EQ(input().getMouseButtonDown(0), c.down0) << step;
    EXPECT_EQ(input().getMouseButtonUp(0), c.up0) << step;
    EXPECT_EQ(input().getMouseButton(1), c.held1) << step;
    EXPECT_EQ(input().getMouseButtonDown(1), c.down1) << step;
    EXPECT_EQ(input().getMouseButtonUp(1), c.up1) << step;
    ++step;
  }
  // Indexes outside the button array, on either side, read as not pressed.
  EXPECT_FALSE(input().getMouseButton(7));
  EXPECT_FALSE(input().getMouseButtonDown(-1));
}

TEST_F(InputTest, AxesScalePointerMovementAndWheelBySettings) {
  make(SceneSettings{.platform = RuntimePlatform::WindowsEditor, .axisSensitivity = 0.5f, .wheelScale = 2.0f});
  feed().pointer = {100, 100};
  feed().pointerGiven = true;
  // This frame sets the position that the next delta is measured from.
  frame();
  EXPECT_EQ(input().platform(), RuntimePlatform::WindowsEditor);
  feed().pointer = {110, 94};
  feed().wheel = 1.5f;
  feed().horizontal = 3.0f;  // held axes stay within -1..1
  feed().vertical = -0.25f;
  frame();
  EXPECT_EQ(input().mousePosition(), glm::vec2(110, 94));
  EXPECT_EQ(input().mouseDelta(), glm::vec2(10, -6));
  // The delta of (10, -6) times the sensitivity 0.5 gives 5 and -3; the wheel's 1.5 times its
  // scale 2 gives 3. mouseDelta itself stays unscaled.
  EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 5.0f);
  EXPECT_FLOAT_EQ(input().getAxis("Mouse Y"), -3.0f);
  EXPECT_FLOAT_EQ(input().getAxis("Mouse ScrollWheel"), 3.0f);
  EXPECT_FLOAT_EQ(input().getAxis("Horizontal"), 1.0f);
  EXPECT_FLOAT_EQ(input().getAxis("Vertical"), -0.25f);
  frame();  // the pointer rests, and the wheel was this frame's only
  EXPECT_FLOAT_EQ(input().getAxis("Mouse X"), 0.0f);
  EXPECT_FLOAT_EQ(input().getAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_FLOAT_EQ(input().getAxis("Horizontal"), 1.0f);

  EXPECT_EQ(input().getAxis("Mouse Z"), 0.0f);
  EXPECT_EQ(input().getAxis("Mouse Z"), 0.0f);
  EXPECT_FALSE(input().getButton("Jump"));
  int errors = 0;
  for (const LogLine& l : scene->log().lines()) errors += l.level == LogLevel::Error;
  // Three lookups but two errors: "Mouse Z" is asked for twice and logged once, and "Jump" adds
  // the other.
  EXPECT_EQ(errors, 2) << "each unknown name is reported once";
}

TEST_F(InputTest, PlayModeIsReadFromTheSettings) {
  // Read before a frame has run, so the answer does not wait for a snapshot.
  EXPECT_TRUE(input().isPlaying());
  make(SceneSettings{.playMode = false});
  frame();
  EXPECT_FALSE(input().isPlaying()) << "a preview still runs frames but is not in play mode";
}

TEST_F(InputTest, Fire1HasEdges) {
  const bool held[] = {false, true, true, false, false};
  const bool down[] = {false, true, false, false, false};
  const bool up[] = {false, false, false, true, false};
  for (int i = 0; i < 5; ++i) {
    feed().fire1 = held[i];
    frame();
    EXPECT_EQ(input().getButton("Fire1"), held[i]) << i;
    EXPECT_EQ(input().getButtonDown("Fire1"), down[i]) << i;
    EXPECT_EQ(input().getButtonUp("Fire1"), up[i]) << i;
  }
}

TEST_F(InputTest, TheFirstTouchActsAsPointerButtonZero) {
  feed().pointer = {0, 0};
  feed().pointerGiven = true;
  frame();
  // From here the feed gives no pointer of its own, so the position has to come from the touches.
  feed().pointerGiven = false;
  struct Case {
    std::vector<Touch> touches;
    glm::vec2 pointer, delta;
    bool held, down, up;
  };
  // The pointer stays with finger 3 until it ends, even when finger 4 is listed first; its last
  // move, from x 420 to 425, still counts in the release frame. Finger 4 takes over one frame
  // later with a fresh press and no delta, although the position jumps from 425 to 905. Once no
  // finger is left, the pointer rests where it was.
  const Case cases[] = {
      // Taken up far from the old pointer: a press, not a swipe.
      {{{3, TouchPhase::Began, {400, 300}}}, {400, 300}, {0, 0}, true, true, false},
      {{{3, TouchPhase::Moved, {420, 310}}}, {420, 310}, {20, 10}, true, false, false},
      // A second finger does not take the pointer over.
      {{{3, TouchPhase::Stationary, {420, 310}}, {4, TouchPhase::Began, {900, 100}}}, {420, 310}, {0, 0}, true, false, false},
      {{{4, TouchPhase::Moved, {905, 100}}, {3, TouchPhase::Ended, {425, 310}}}, {425, 310}, {5, 0}, false, false, true},
      // The finger left down is taken up next.
      {{{4, TouchPhase::Stationary, {905, 100}}}, {905, 100}, {0, 0}, true, true, false},
      {{}, {905, 100}, {0, 0}, false, false, true},  // vanished without an ended phase
      {{}, {905, 100}, {0, 0}, false, false, false},
  };
  int step = 0;
  for (const Case& c : cases) {
    touches(c.touches);
    EXPECT_EQ(input().mousePosition(), c.pointer) << step;
    EXPECT_EQ(input().mouseDelta(), c.delta) << step;
    EXPECT_EQ(input().getMouseButton(0), c.held) << step;
    EXPECT_EQ(input().getMouseButtonDown(0), c.down) << step;
    EXPECT_EQ(input().getMouseButtonUp(0), c.up) << step;
    ++step;
  }
}

TEST_F(InputTest, ACanceledPointerFingerReleasesButtonZeroAndFeedButtonsCombine) {
  struct Case {
    std::vector<Touch> touches;
    bool feedButton0;
    int count;
    bool held, down, up;
  };
  // Button 0 is held while either the pointer finger or the feed's button holds it, and edges come
  // from that combined state. So finger 9 and the feed button going down together make one press,
  // the finger's end makes no up edge, and the release shows only when the feed button is let go
  // as well.
  const Case cases[] = {
      {{{7, TouchPhase::Began, {10, 10}}, {7, TouchPhase::Moved, {99, 99}}}, false, 1, true, true, false},
      {{{7, TouchPhase::Canceled, {12, 10}}}, false, 1, false, false, true},  // listed and counted, then up
      {{{7, TouchPhase::Canceled, {12, 10}}}, false, 0, false, false, false},
      // Ended in the only frame it is seen: never down, so never the pointer.
      {{{8, TouchPhase::Ended, {50, 50}}}, false, 1, false, false, false},
      {{{9, TouchPhase::Began, {60, 60}}}, true, 1, true, true, false},
      {{{9, TouchPhase::Ended, {60, 60}}}, true, 1, true, false, false},  // the feed's button still holds
      {{}, false, 0, false, false, true},
  };
  int step = 0;
  for (const Case& c : cases) {
    // Must come before touches(), which runs the frame that reads it.
    feed().buttons[0] = c.feedButton0;
    touches(c.touches);
    EXPECT_EQ(input().touchCount(), c.count) << step;
    EXPECT_EQ(input().getMouseButton(0), c.held) << step;
    EXPECT_EQ(input().getMouseButtonDown(0), c.down) << step;
    EXPECT_EQ(input().getMouseButtonUp(0), c.up) << step;
    ++step;
  }
  ASSERT_EQ(input().touchCount(), 0);
  touches({{1, TouchPhase::Began, {5, 5}}, {1, TouchPhase::Began, {6, 6}}});
  ASSERT_EQ(input().touchCount(), 1) << "a finger listed twice counts once";
  EXPECT_EQ(input().getTouch(0).position, glm::vec2(5, 5)) << "the first entry";
}

TEST_F(InputTest, TheFeedIsWhatAHostOrScenarioInjectsAndTheSnapshotWhatComponentsRead) {
  feed().horizontal = std::numeric_limits<float>::quiet_NaN();
  feed().vertical = -7;
  feed().wheel = std::numeric_limits<float>::infinity();
  feed().fire1 = true;
  // Fire1 is already set in the feed here, yet the getter still answers from the snapshot.
  EXPECT_FALSE(input().getButton("Fire1")) << "nothing is seen before the frame's snapshot";
  frame();
  EXPECT_EQ(input().getAxis("Horizontal"), 0.0f) << "not a number reads 0";
  EXPECT_EQ(input().getAxis("Vertical"), -1.0f);
  // An infinite wheel reads 0, whereas the finite but too large -7 above is brought to the nearest
  // limit, -1.
  EXPECT_EQ(input().getAxis("Mouse ScrollWheel"), 0.0f);
  EXPECT_TRUE(input().getButtonDown("Fire1"));
  frame();
  EXPECT_TRUE(input().getButton("Fire1")) << "the feed holds until changed";
  EXPECT_FALSE(input().getButtonDown("Fire1"));

  struct Case {
    RuntimePlatform platform;
    bool touch;
  };
  // No touch is fed in these scenes: the answer follows from the platform setting alone.
  const Case cases[] = {{RuntimePlatform::Android, true}, {RuntimePlatform::IPhonePlayer, true},
                        {RuntimePlatform::WebGLPlayer, false}, {RuntimePlatform::WindowsEditor, false},
                        {RuntimePlatform::LinuxPlayer, false}};
  for (const Case& c : cases) {
    make(SceneSettings{.platform = c.platform});
    frame();
    EXPECT_EQ(input().platform(), c.platform);
    EXPECT_EQ(input().touchSupported(), c.touch) << platformName(c.platform);
  }
}

TEST_F(InputTest, WithoutPointerEmulationTouchesLeaveThePointerAlone) {
  make(SceneSettings{.pointerFromTouch = false});
  touches({{0, TouchPhase::Began, {400, 300}}});
  EXPECT_FALSE(input().getMouseButton(0));
  EXPECT_EQ(input().mousePosition(), glm::vec2(0, 0));
  touches({{0, TouchPhase::Moved, {410, 300}}});
  // With emulation on, this finger's move of 10 would show up as pointer movement.
  EXPECT_EQ(input().getAxis("Mouse X"), 0.0f);
}

TEST_F(InputTest, SteadyFramesAllocateNothing) {
  feed().touches = {{0, TouchPhase::Began, {1, 1}}, {1, TouchPhase::Began, {2, 2}}};
  // Runs before counting starts, so that storage for two touches is already in place.
  frame();
  long n = testing_support::countDuring([&] {
    for (int i = 0; i < 20; ++i) {
      // Overwrites the entries in place; assigning a new list, as touches() does, would allocate
      // in the test itself and spoil the count.
      feed().touches[0] = {0, TouchPhase::Moved, {1.0f + i, 1}};
      feed().touches[1] = {1, TouchPhase::Moved, {2, 2.0f + i}};
      feed().buttons[1] = i % 2;
      feed().wheel = 1;
      frame();
      (void)input().getAxis("Mouse X");
    }
  });
  EXPECT_EQ(n, 0);
}

}  // namespace
}  // namespace exhibit
