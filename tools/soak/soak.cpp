// exhibit_soak MODULE [--frames N] [--seed S] [--warmup N]
//
// Runs a module headless for N frames (default 1,000,000) of seeded random
// input, the gestures a learner makes: taps, drags, two-finger pinches, mouse
// clicks and drags, wheel turns, and pauses between them. Fails (exit 1)
// when an error is logged, when resident memory after the warm-up grows by
// more than the allowance, or when more heap blocks are live at the end than
// after the warm-up (beyond 500, or 1%); exit 2 when the module does not load.
//
// The same seed gives the same input, so a failure can be replayed.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "behaviour/behaviour_types.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"

// Heap blocks live and made, counted by the replacement operators below: a
// block count that climbs after the warm-up is a leak or an unbounded list,
// however small, where resident memory moves only by whole pages. Every form
// is replaced, so each allocation and its release go through the same pair.
// (They are the program's new and delete, so malloc with delete is by design.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
long liveBlocks = 0;
long madeBlocks = 0;

void* counted(size_t size, size_t alignment) {
  if (size == 0) size = 1;
  void* p = alignment <= alignof(std::max_align_t) ? std::malloc(size)
                                                   : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
  if (p) {
    ++liveBlocks;
    ++madeBlocks;
  }
  return p;
}
void* countedOrThrow(size_t size, size_t alignment) {
  if (void* p = counted(size, alignment)) return p;
  throw std::bad_alloc();
}
void release(void* p) noexcept {
  if (!p) return;
  --liveBlocks;
  std::free(p);
}
}  // namespace

void* operator new(size_t size) { return countedOrThrow(size, 0); }
void* operator new[](size_t size) { return countedOrThrow(size, 0); }
void* operator new(size_t size, const std::nothrow_t&) noexcept { return counted(size, 0); }
void* operator new[](size_t size, const std::nothrow_t&) noexcept { return counted(size, 0); }
void* operator new(size_t size, std::align_val_t a) { return countedOrThrow(size, static_cast<size_t>(a)); }
void* operator new[](size_t size, std::align_val_t a) { return countedOrThrow(size, static_cast<size_t>(a)); }
void* operator new(size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return counted(size, static_cast<size_t>(a)); }
void* operator new[](size_t size, std::align_val_t a, const std::nothrow_t&) noexcept { return counted(size, static_cast<size_t>(a)); }
void operator delete(void* p) noexcept { release(p); }
void operator delete[](void* p) noexcept { release(p); }
void operator delete(void* p, size_t) noexcept { release(p); }
void operator delete[](void* p, size_t) noexcept { release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { release(p); }
void operator delete(void* p, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { release(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { release(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { release(p); }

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
  long settled = 0, peak = 0, settledBlocks = 0, peakBlocks = 0, madeAtWarmup = 0;
  const long reportEvery = std::max(1L, frames / 10);
  for (long i = 0; i < frames; ++i) {
    gestures.next(input->feed());
    scene.frame(dt);
    gestures.after(input->feed());
    if (i + 1 == warmup) {
      settled = residentBytes();
      settledBlocks = liveBlocks;
      madeAtWarmup = madeBlocks;
    }
    if (i + 1 > warmup) {
      peakBlocks = std::max(peakBlocks, liveBlocks);
      if ((i + 1) % 1000 == 0 || i + 1 == frames) peak = std::max(peak, residentBytes());
    }
    if ((i + 1) % reportEvery == 0)
      std::printf("soak: %ld frames, resident %.1f MB\n", i + 1, static_cast<double>(residentBytes()) / (1 << 20));
  }
  const long endBlocks = liveBlocks, madeAtEnd = madeBlocks;
  scene.quit();
  const long growth = settled > 0 ? peak - settled : 0;
  const long steadyFrames = frames - std::max(warmup, 0L);
  std::printf("soak: %s, %ld frames (seed %ld): resident %.1f MB after %ld frames of warm-up, peak %.1f MB after; "
              "%ld log lines, %ld warnings, %ld errors\n",
              module.c_str(), frames, seed, static_cast<double>(settled) / (1 << 20), warmup,
              static_cast<double>(peak) / (1 << 20), counts.lines, counts.warnings, counts.errors);
  std::printf("soak: heap blocks live: %ld after the warm-up, %ld at the end, at most %ld; %.2f allocations a frame after the warm-up\n",
              settledBlocks, endBlocks, peakBlocks,
              steadyFrames > 0 ? static_cast<double>(madeAtEnd - madeAtWarmup) / static_cast<double>(steadyFrames) : 0.0);
  bool ok = true;
  if (growth > allowanceMb * (1L << 20)) {
    std::fprintf(stderr, "soak: FAIL resident memory grew by %.1f MB after the warm-up (allowed %ld MB)\n",
                 static_cast<double>(growth) / (1 << 20), allowanceMb);
    ok = false;
  }
  // The heap may hold a few hundred blocks more or less as the module moves
  // between states (labels shown, a quiz begun); more is something kept.
  const long blockAllowance = std::max(500L, settledBlocks / 100);
  if (endBlocks - settledBlocks > blockAllowance) {
    std::fprintf(stderr, "soak: FAIL %ld more heap blocks were live at the end than after the warm-up (allowed %ld)\n",
                 endBlocks - settledBlocks, blockAllowance);
    ok = false;
  }
  if (counts.errors > 0) {
    std::fprintf(stderr, "soak: FAIL %ld %s logged\n", counts.errors, counts.errors == 1 ? "error was" : "errors were");
    ok = false;
  }
  return ok ? 0 : 1;
}

}  // namespace
}  // namespace exhibit

int main(int argc, char** argv) { return exhibit::soak(argc, argv); }
