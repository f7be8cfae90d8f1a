#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/coroutine_compat.h"
#include "engine/core/handle.h"

namespace exhibit {

class Component;
class Scheduler;

enum class WaitKind { None, Seconds, NextFrame, EndOfFrame };

// A routine: a C++20 coroutine started on a component. It runs synchronously
// to its first wait and is then resumed by the scene's scheduler. It ends when
// its body returns, when its object becomes inactive or when its component is
// destroyed. Disabling the component alone does not stop it.
//
//   Routine LabelsManager::gather() {
//     co_await WaitSeconds{0.01f};
//     ...
//   }
//   startRoutine(gather());
class Routine {
 public:
  struct promise_type {
    Scheduler* scheduler = nullptr;
    int entry = -1;
    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using HandleType = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(HandleType h) : handle_(h) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { reset(); }

  // Hands the coroutine over (to the scheduler).
  HandleType release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

 private:
  void reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  HandleType handle_;
};

namespace detail {
struct WaitAwaiter {
  WaitKind kind;
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::HandleType h) const;
  void await_resume() const noexcept {}
};
}  // namespace detail

// Waits until `seconds` of scaled time have passed (resumes after the updates
// of the first frame at which the elapsed time reaches it). Not a number
// counts as 0. A wait reached while routines are being resumed is not due in
// that same pass, so two 0 s waits in a row take two frames.
struct WaitSeconds {
  float seconds;
  detail::WaitAwaiter operator co_await() const { return {WaitKind::Seconds, seconds}; }
};
// Resumes after the updates of the next frame.
struct NextFrame {
  detail::WaitAwaiter operator co_await() const { return {WaitKind::NextFrame, 0.0f}; }
};
// Resumes at the end of the current frame (after the late updates); reached
// at the end of a frame, at the end of the next.
struct WaitEndOfFrame {
  detail::WaitAwaiter operator co_await() const { return {WaitKind::EndOfFrame, 0.0f}; }
};

// Keeps the scene's running routines and resumes them at their points of the
// frame. Each kind of wait has its own queue (seconds waits in a heap by due
// time), so a pass visits only the routines that are due, and each owner
// links its routines, so stopping them costs that owner's routines only.
// Routines due in one pass resume in the order they began waiting. Storage
// is reused, so a steady frame allocates nothing.
class Scheduler {
 public:
  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  // Starts `routine` on `owner` and runs it to its first wait.
  void start(Component* owner, Routine routine);
  // Ends every routine started on `owner`.
  void stopAll(const Component* owner);
  void resumeTimed(double now, long frame);      // seconds and next-frame waits
  void resumeEndOfFrame(long frame);
  size_t running() const { return alive_; }

  // Called by the awaiters.
  void suspend(int entry, WaitKind kind, float seconds);
  void setClock(double now, long frame) { now_ = now; frame_ = frame; }

 private:
  struct Entry {
    Routine::HandleType handle;
    Handle owner;
    Component* ownerPtr = nullptr;  // touched only while `owner` reads as alive
    int prevOwned = -1;             // the owner's list of routines
    int nextOwned = -1;
    WaitKind kind = WaitKind::None;
    double due = 0.0;
    long queuedFrame = 0;
    unsigned long long waitSeq = 0;  // when its current wait began; 0: none
    bool alive = false;
    bool running = false;    // inside resume() right now
    bool cancelled = false;  // stopped while running: ends at its next wait
  };
  // A queued wait; stale once its entry waits again or ends (seq differs).
  struct Waiting {
    int index;
    unsigned long long seq;
  };
  struct Timed {
    double due;
    unsigned long long seq;
    int index;
  };
  bool current(const Waiting& w) const {
    const Entry& e = entries_[w.index];
    return e.alive && !e.running && e.waitSeq == w.seq && e.kind != WaitKind::None;
  }
  void resumeBatch();
  void pushTimed(int entry);
  void resume(int index);
  void finish(int index);
  void unlinkOwner(Entry& e);
  void compactTimed();
  std::vector<Entry> entries_;
  std::vector<int> free_;
  std::vector<Waiting> nextFrame_;
  std::vector<Waiting> endOfFrame_;
  std::vector<Timed> timed_;  // a min-heap by (due, seq)
  std::vector<Waiting> batch_;
  std::vector<Waiting> carry_;
  size_t staleTimed_ = 0;     // heap items whose routine ended meanwhile
  size_t alive_ = 0;
  unsigned long long seq_ = 0;
  double now_ = 0.0;
  long frame_ = 0;
  const ObjectTable& table_;
};

// Inline: every resumed routine comes through here on its next wait.
inline void Scheduler::suspend(int entry, WaitKind kind, float seconds) {
  Entry& e = entries_[entry];
  e.kind = kind;
  e.queuedFrame = frame_;
  e.waitSeq = ++seq_;
  if (kind == WaitKind::NextFrame) {
    nextFrame_.push_back({entry, e.waitSeq});
  } else if (kind == WaitKind::EndOfFrame) {
    endOfFrame_.push_back({entry, e.waitSeq});
  } else {
    // A wait that is not a number would never come due: it counts as 0.
    e.due = now_ + (seconds != seconds ? 0.0f : seconds);
    pushTimed(entry);
  }
}

inline void detail::WaitAwaiter::await_suspend(Routine::HandleType h) const {
  auto& p = h.promise();
  p.scheduler->suspend(p.entry, kind, seconds);
}

}  // namespace exhibit
