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
// frame. Storage is reused, so a steady frame allocates nothing.
class Scheduler {
 public:
  ~Scheduler();
  // Starts `routine` on `owner` and runs it to its first wait.
  void start(Component* owner, Routine routine);
  // Ends every routine started on `owner`.
  void stopAll(const Component* owner);
  void resumeTimed(double now, long frame);      // seconds and next-frame waits
  void resumeEndOfFrame(long frame);
  size_t running() const;

  // Called by the awaiters.
  void suspend(int entry, WaitKind kind, float seconds);
  void setClock(double now, long frame) { now_ = now; frame_ = frame; }

 private:
  struct Entry {
    Routine::HandleType handle;
    Handle owner;
    WaitKind kind = WaitKind::None;
    double due = 0.0;
    long queuedFrame = 0;
    long waitPass = 0;       // the resume pass that was running when it began to wait
    bool alive = false;
    bool running = false;    // inside resume() right now
    bool cancelled = false;  // stopped while running: ends at its next wait
  };
  void resume(int index);
  void finish(int index);
  std::vector<Entry> entries_;
  std::vector<int> free_;
  // Counts resume passes. A wait begun during a pass (by a routine resuming,
  // or one it started) is not due in that pass, whatever slot it is in.
  long pass_ = 0;
  double now_ = 0.0;
  long frame_ = 0;
};

}  // namespace exhibit
