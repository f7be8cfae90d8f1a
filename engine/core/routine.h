#pragma once
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/coroutine_compat.h"
#include "engine/core/handle.h"

namespace exhibit {

class Component;
class Scheduler;

enum class WaitKind : unsigned char { None, Seconds, NextFrame, EndOfFrame };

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
    // The routine's state as the scheduler sees it, kept in the coroutine's
    // own frame (which a resume touches anyway) rather than in a table.
    Scheduler* scheduler = nullptr;
    int entry = -1;
    unsigned generation = 0;         // of its slot: a queued wait that names another is stale
    WaitKind kind = WaitKind::None;  // its current wait; None while it runs
    bool running = false;            // inside a resume right now
    bool cancelled = false;          // stopped while running: ends at its next wait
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
//
// A resume is kept short: a queued wait carries the coroutine and the
// generation of its slot, so checking it is still current reads one number
// from a dense array, and the routine's own state lives in its coroutine
// frame. The frame numbers given to setClock and the passes never go back
// (the scene counts its frames up).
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
  void suspend(Routine::HandleType h, WaitKind kind, float seconds);
  void setClock(double now, long frame) {
    now_ = now;
    if (frame != frame_) {
      // Waits queued from here on were begun in this frame.
      nextFrame_.markFresh();
      endOfFrame_.markFresh();
    }
    frame_ = frame;
  }

 private:
  struct Entry {
    Routine::HandleType handle;
    Handle owner;
    Component* ownerPtr = nullptr;  // touched only while `owner` reads as alive
    int prevOwned = -1;             // the owner's list of routines
    int nextOwned = -1;
    bool alive = false;
  };
  // A queued wait; stale once its routine has ended (the slot's generation
  // moved on). A live routine has at most one queued wait.
  struct Waiting {
    Routine::HandleType handle;
    unsigned long long seq;  // when the wait began
    int index;
    unsigned generation;
  };
  struct Timed {
    double due;
    Waiting wait;
  };
  // A queue of waits in the order they began. `fresh` is where the waits
  // begun in the clock's current frame start.
  class Queue {
   public:
    void push(const Waiting& w) {
      if (size_ < capacity_) [[likely]] data_[size_++] = w;
      else grow(w);
    }
    // The same, written field by field: a wait built whole on the stack and
    // copied in one wide load stalls on its narrow stores.
    void push(Routine::HandleType h, unsigned long long seq, int index, unsigned generation) {
      if (size_ < capacity_) [[likely]] {
        Waiting& w = data_[size_++];
        w.handle = h;
        w.seq = seq;
        w.index = index;
        w.generation = generation;
      } else {
        grow({h, seq, index, generation});
      }
    }
    // The waits queued so far were begun in earlier frames / all of them in this one.
    void markFresh() { fresh_ = size_; }
    void allFresh() { fresh_ = 0; }
    size_t size() const { return size_; }
    size_t fresh() const { return fresh_; }
    bool empty() const { return size_ == 0; }
    Waiting* begin() { return data_; }
    Waiting* end() { return data_ + size_; }
    const Waiting& operator[](size_t i) const { return data_[i]; }
    void truncate(size_t n) {
      size_ = n;
      if (fresh_ > n) fresh_ = n;
    }
    void clear() { size_ = fresh_ = 0; }
    void swap(Queue& other) {
      std::swap(store_, other.store_);
      std::swap(data_, other.data_);
      std::swap(size_, other.size_);
      std::swap(capacity_, other.capacity_);
      std::swap(fresh_, other.fresh_);
    }
    // Puts `items` (begun in this frame, like all that is queued) in front.
    void prepend(const Waiting* items, size_t n);

   private:
    void grow(const Waiting& w);
    std::vector<Waiting> store_;
    Waiting* data_ = nullptr;
    size_t size_ = 0, capacity_ = 0, fresh_ = 0;
  };

  bool current(const Waiting& w) const { return generations_[static_cast<size_t>(w.index)] == w.generation; }
  void resumeBatch();
  void pushTimed(const Waiting& w, double due);
  void resume(Routine::HandleType h, int index);
  void finish(int index);
  void unlinkOwner(Entry& e);
  void compactTimed();
  std::vector<Entry> entries_;
  std::vector<unsigned> generations_;  // per slot; bumped when its routine ends
  std::vector<int> free_;
  Queue nextFrame_;
  Queue endOfFrame_;
  std::vector<Timed> timed_;  // a min-heap by (due, seq)
  Queue batch_;
  std::vector<Waiting> carry_;
  size_t staleTimed_ = 0;     // heap items whose routine ended meanwhile
  size_t alive_ = 0;
  unsigned long long seq_ = 0;
  double now_ = 0.0;
  long frame_ = 0;
  const ObjectTable& table_;
};

// Inline: every resumed routine comes through here on its next wait. The
// kind is known where the awaiter is inlined, so each wait is one branch.
inline void Scheduler::suspend(Routine::HandleType h, WaitKind kind, float seconds) {
  Routine::promise_type& p = h.promise();
  p.kind = kind;
  const unsigned long long seq = ++seq_;
  if (kind == WaitKind::NextFrame) {
    nextFrame_.push(h, seq, p.entry, p.generation);
  } else if (kind == WaitKind::EndOfFrame) {
    endOfFrame_.push(h, seq, p.entry, p.generation);
  } else {
    // A wait that is not a number would never come due: it counts as 0.
    pushTimed({h, seq, p.entry, p.generation}, now_ + (seconds != seconds ? 0.0f : seconds));
  }
}

inline void detail::WaitAwaiter::await_suspend(Routine::HandleType h) const { h.promise().scheduler->suspend(h, kind, seconds); }

}  // namespace exhibit
