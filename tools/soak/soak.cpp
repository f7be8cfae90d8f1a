// exhibit_soak MODULE [--frames N] [--seed S] [--warmup N]
//
// Runs a module headless for N frames (default 1,000,000) of seeded random
// input, the gestures a learner makes: taps, drags, two-finger pinches, mouse
// clicks and drags, wheel turns, and pauses between them. Fails (exit 1)
// when an error is logged, or when resident memory after the warm-up grows
// by more than the allowance; exit 2 when the module does not load.
//
// The same seed gives the same input, so a failure can be replayed.
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "behaviour/behaviour_types.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"

namespace exhibit {
namespace {

// Resident memory of this process, in bytes (Linux).
long residentBytes() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return resident * sysconf(_SC_PAGESIZE);
}

struct Counts {
  long lines = 0, warnings = 0, errors = 0;
};

void countLine(const LogLine& line, void* context) {
  auto& counts = *static_cast<Counts*>(context);
  ++counts.lines;
  if (line.level == LogLevel::Info) return;
  long& n = line.level == LogLevel::Error ? counts.errors : counts.warnings;
  // The first few are shown; the rest only counted.
  if (++n <= 5) std::fprintf(stderr, "soak: frame %ld: %s: %s\n", line.frame, logLevelName(line.level), line.text.c_str());
}

// One gesture at a time, each some frames long, chosen and shaped by the seed.
class Gestures {
 public:
  Gestures(int seed, glm::vec2 screen) : random_(seed), screen_(screen) {}

  // Sets the feed for the next frame.
  void next(InputFeed& feed) {
    feed.wheel = 0.0f;
    feed.pointerGiven = false;
    feed.pointerPlaced = false;
    if (left_ == 0) begin(feed);
    --left_;
    const float t = length_ > 1 ? 1.0f - static_cast<float>(left_) / static_cast<float>(length_ - 1) : 1.0f;
    switch (kind_) {
      case Kind::Idle: break;
      case Kind::Tap:
        touch(feed, 0, left_ == 0 ? TouchPhase::Ended : TouchPhase::Began, from_);
        break;
      case Kind::Drag: {
        const glm::vec2 p = from_ + (to_ - from_) * t;
        touch(feed, 0, left_ == 0 ? TouchPhase::Ended : (left_ == length_ - 1 ? TouchPhase::Began : TouchPhase::Moved), p);
        break;
      }
      case Kind::Pinch: {
        // Two fingers about a centre, their distance going from `from_.x` to `to_.x`.
        const float d = from_.x + (to_.x - from_.x) * t;
        const TouchPhase phase = left_ == 0 ? TouchPhase::Ended : (left_ == length_ - 1 ? TouchPhase::Began : TouchPhase::Moved);
        feed.touches.clear();
        feed.touches.push_back({0, phase, clampToScreen(centre_ - glm::vec2(d * 0.5f, 0.0f)), {}});
        feed.touches.push_back({1, phase, clampToScreen(centre_ + glm::vec2(d * 0.5f, 0.0f)), {}});
        break;
      }
      case Kind::Mouse:
        feed.buttons = {left_ > 0 && button_ == 0, left_ > 0 && button_ == 1, left_ > 0 && button_ == 2};
        feed.pointer = from_ + (to_ - from_) * t;
        feed.pointerGiven = true;
        feed.pointerPlaced = left_ == length_ - 1;
        break;
      case Kind::Wheel:
        feed.wheel = wheel_;
        feed.pointer = from_;
        feed.pointerGiven = true;
        break;
    }
    if (left_ == 0) ended_ = true;
  }

  // After the frame: an ended touch leaves the feed, so the next frame has no finger.
  void after(InputFeed& feed) {
    if (!ended_) return;
    ended_ = false;
    feed.touches.clear();
    feed.buttons = {};
  }

 private:
  enum class Kind { Idle, Tap, Drag, Pinch, Mouse, Wheel };

  glm::vec2 point() { return {random_.range(0.0f, screen_.x), random_.range(0.0f, screen_.y)}; }
  glm::vec2 clampToScreen(glm::vec2 p) const { return glm::clamp(p, glm::vec2(0.0f), screen_); }

  void begin(InputFeed& feed) {
    feed.touches.clear();
    feed.buttons = {};
    const int roll = random_.range(0, 100);
    from_ = point();
    to_ = point();
    if (roll < 25) {
      kind_ = Kind::Idle;
      length_ = random_.range(1, 90);
    } else if (roll < 45) {
      kind_ = Kind::Tap;
      length_ = 2;
    } else if (roll < 65) {
      kind_ = Kind::Drag;
      length_ = random_.range(3, 60);
    } else if (roll < 78) {
      kind_ = Kind::Pinch;
      centre_ = point();
      from_ = {random_.range(20.0f, 600.0f), 0.0f};
      to_ = {random_.range(20.0f, 600.0f), 0.0f};
      length_ = random_.range(3, 45);
    } else if (roll < 92) {
      kind_ = Kind::Mouse;
      button_ = random_.range(0, 10) < 8 ? 0 : random_.range(1, 3);
      length_ = random_.range(2, 45);
    } else {
      kind_ = Kind::Wheel;
      wheel_ = random_.range(-3.0f, 3.0f);
      length_ = 1;
    }
    left_ = length_;
  }

  void touch(InputFeed& feed, int id, TouchPhase phase, glm::vec2 at) {
    feed.touches.clear();
    feed.touches.push_back({id, phase, at, {}});
  }

  Random random_;
  glm::vec2 screen_;
  Kind kind_ = Kind::Idle;
  int length_ = 0, left_ = 0, button_ = 0;
  glm::vec2 from_{0.0f}, to_{0.0f}, centre_{0.0f};
  float wheel_ = 0.0f;
  bool ended_ = false;
};

bool parseCount(const char* text, long& out) {
  char* end = nullptr;
  const long long v = std::strtoll(text, &end, 10);
  if (!*text || *end || v < 0) return false;
  out = static_cast<long>(v);
  return true;
}

int usage() {
  std::fprintf(stderr, "usage: exhibit_soak MODULE [--frames N] [--seed S] [--warmup N] [--allowance MB]\n");
  return 2;
}

int soak(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string module = argv[1];
  long frames = 1000000, seed = 1, warmup = -1, allowanceMb = 8;
  for (int i = 2; i < argc; i += 2) {
    if (i + 1 >= argc) return usage();
    long* target = !std::strcmp(argv[i], "--frames") ? &frames
                   : !std::strcmp(argv[i], "--seed") ? &seed
                   : !std::strcmp(argv[i], "--warmup") ? &warmup
                   : !std::strcmp(argv[i], "--allowance") ? &allowanceMb
                   : nullptr;
    if (!target || !parseCount(argv[i + 1], *target)) return usage();
  }
  // Warm-up: caches, pools and the log's first lines settle in the first
  // tenth of the run (at most 50,000 frames).
  if (warmup < 0) warmup = std::min(frames / 10, 50000L);

  registerAllTypes();
  Counts counts;
  LoadOptions options;
  options.log = std::make_shared<Log>();
  // The lines are counted as they come and not kept, as `exhibit run` does,
  // so what the log would hold is not mistaken for the engine's memory.
  options.log->setKeep(false);
  options.log->setEcho(&countLine, &counts);
  LoadResult loaded = loadScene(module, options);
  if (!loaded.ok()) {
    sortByPlace(loaded.errors);
    for (const LoadError& e : loaded.errors) std::fprintf(stderr, "%s\n", e.text().c_str());
    return 2;
  }
  Scene& scene = *loaded.scene;
  Input* input = scene.service<Input>();
  if (!input) {
    std::fprintf(stderr, "soak: this build has no Input service\n");
    return 2;
  }
  Gestures gestures(static_cast<int>(seed), glm::vec2(scene.settings().screen));
  const float dt = 1.0f / 60.0f;
  long settled = 0, peak = 0;
  const long reportEvery = std::max(1L, frames / 10);
  for (long i = 0; i < frames; ++i) {
    gestures.next(input->feed());
    scene.frame(dt);
    gestures.after(input->feed());
    if (i + 1 == warmup) settled = residentBytes();
    if (i + 1 > warmup) peak = std::max(peak, (i + 1) % 1000 == 0 || i + 1 == frames ? residentBytes() : 0L);
    if ((i + 1) % reportEvery == 0)
      std::printf("soak: %ld frames, resident %.1f MB\n", i + 1, static_cast<double>(residentBytes()) / (1 << 20));
  }
  scene.quit();
  const long growth = settled > 0 ? peak - settled : 0;
  std::printf("soak: %s, %ld frames (seed %ld): resident %.1f MB after %ld frames of warm-up, peak %.1f MB after; "
              "%ld log lines, %ld warnings, %ld errors\n",
              module.c_str(), frames, seed, static_cast<double>(settled) / (1 << 20), warmup,
              static_cast<double>(peak) / (1 << 20), counts.lines, counts.warnings, counts.errors);
  bool ok = true;
  if (growth > allowanceMb * (1L << 20)) {
    std::fprintf(stderr, "soak: FAIL resident memory grew by %.1f MB after the warm-up (allowed %ld MB)\n",
                 static_cast<double>(growth) / (1 << 20), allowanceMb);
    ok = false;
  }
  if (counts.errors > 0) {
    std::fprintf(stderr, "soak: FAIL %ld errors were logged\n", counts.errors);
    ok = false;
  }
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace exhibit

int main(int argc, char** argv) { return exhibit::soak(argc, argv); }
