#include "engine/core/routine.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace exhibit {

void Routine::promise_type::unhandled_exception() {
  // Routines must not throw; an escaping exception is a programming error.
  std::terminate();
}

namespace {
// Orders the heap of seconds waits: earliest due (then earliest begun) on top.
constexpr auto laterDue = [](const auto& a, const auto& b) {
  return a.due > b.due || (a.due == b.due && a.wait.seq > b.wait.seq);
};
constexpr auto earlierBegun = [](const auto& a, const auto& b) { return a.seq < b.seq; };
}  // namespace

void Scheduler::Queue::grow(const Waiting& w) {
  store_.resize(capacity_ < 16 ? 16 : capacity_ * 2);
  data_ = store_.data();
  capacity_ = store_.size();
  data_[size_++] = w;
}

void Scheduler::Queue::prepend(const Waiting* items, size_t n) {
  if (n == 0) return;
  if (size_ + n > capacity_) {
    store_.resize(std::max(size_ + n, capacity_ * 2));
    data_ = store_.data();
    capacity_ = store_.size();
  }
  std::copy_backward(data_, data_ + size_, data_ + size_ + n);
  std::copy(items, items + n, data_);
  size_ += n;
}

Scheduler::Scheduler() : table_(ObjectTable::get()) {}

Scheduler::~Scheduler() {
  for (auto& e : entries_)
    if (e.handle) e.handle.destroy();
}

void Scheduler::start(Component* owner, Routine routine) {
  Routine::HandleType h = routine.release();
  if (!h) return;
  int index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<int>(entries_.size());
    entries_.push_back({});
    generations_.push_back(1);
  }
  Entry& e = entries_[index];
  e = Entry{};
  e.handle = h;
  e.alive = true;
  if (owner) {
    e.owner = owner->handle();
    e.ownerPtr = owner;
    e.nextOwned = owner->routineHead_;
    if (e.nextOwned >= 0) entries_[e.nextOwned].prevOwned = index;
    owner->routineHead_ = index;
  }
  ++alive_;
  Routine::promise_type& p = h.promise();
  p.scheduler = this;
  p.entry = index;
  p.generation = generations_[index];
  resume(h, index);
}

void Scheduler::pushTimed(const Waiting& w, double due) {
  timed_.push_back({due, w});
  std::push_heap(timed_.begin(), timed_.end(), laterDue);
}

void Scheduler::resume(Routine::HandleType h, int index) {
#ifndef NDEBUG
  // The scene stops a component's routines before freeing it (every way of
  // removing a component goes through it); checked where assertions are on,
  // as a lookup per resume weighs on every routine.
  const Handle owner = entries_[index].owner;
  if (owner && !table_.find(owner)) {
    finish(index);
    return;
  }
#endif
  // Its queued wait is taken: it waits for nothing until it suspends again.
  Routine::promise_type& p = h.promise();
  p.kind = WaitKind::None;
  p.running = true;
  h.resume();
  // The frame lives until finish() below: a routine stopped while running
  // is only marked.
  p.running = false;
  if (p.cancelled || h.done()) [[unlikely]] finish(index);
}

void Scheduler::unlinkOwner(Entry& e) {
  if (e.prevOwned >= 0) entries_[e.prevOwned].nextOwned = e.nextOwned;
  else if (e.owner && table_.find(e.owner) == e.ownerPtr) e.ownerPtr->routineHead_ = e.nextOwned;
  if (e.nextOwned >= 0) entries_[e.nextOwned].prevOwned = e.prevOwned;
  e.prevOwned = e.nextOwned = -1;
}

void Scheduler::finish(int index) {
  Entry& e = entries_[index];
  if (!e.alive) return;
  unlinkOwner(e);
  Routine::HandleType h = e.handle;
  if (h.promise().kind == WaitKind::Seconds) ++staleTimed_;
  e = Entry{};
  --alive_;
  // Every wait still queued for this slot is stale from now on. A slot whose
  // generation would come round again is retired, so a stale wait never
  // names a later routine.
  const bool retire = ++generations_[index] == 0;
  // Destroying the frame runs the destructors of its locals, which may start
  // routines: the slot is freed only after it.
  if (h) h.destroy();
  if (!retire) free_.push_back(index);
  if (staleTimed_ > 64 && staleTimed_ * 2 > timed_.size()) compactTimed();
}

void Scheduler::compactTimed() {
  std::erase_if(timed_, [this](const Timed& t) { return !current(t.wait); });
  std::make_heap(timed_.begin(), timed_.end(), laterDue);
  staleTimed_ = 0;
}

void Scheduler::stopAll(const Component* owner) {
  if (!owner) return;
  for (int i = owner->routineHead_; i >= 0;) {
    Entry& e = entries_[i];
    const int next = e.nextOwned;
    Routine::promise_type& p = e.handle.promise();
    if (p.running) {
      // The routine is running right now (it deactivated its own object);
      // it is destroyed when it next suspends or returns.
      p.cancelled = true;
    } else {
      finish(i);
    }
    i = next;
  }
}

void Scheduler::resumeBatch() {
  // Everything due was taken out before the first resume, so a wait begun
  // during this pass (by a routine resuming, or one it starts) is never due
  // in it, and a routine stopped meanwhile reads as stale.
  for (const Waiting* w = batch_.begin(); w != batch_.end(); ++w)
    if (current(*w)) resume(w->handle, w->index);
  batch_.clear();
}

void Scheduler::resumeTimed(double now, long frame) {
  setClock(now, frame);
  // The next-frame waits begun before this frame are due; those begun in it
  // (in this frame's updates) are at the queue's end and wait a frame more.
  const size_t dueFrames = nextFrame_.fresh();
  if (timed_.empty() || now + 1e-9 < timed_.front().due) {
    // Only next-frame waits are due: resumed straight from their queue, in
    // order. Waits begun meanwhile go to the emptied queue; those not due yet
    // go back in front of them.
    batch_.swap(nextFrame_);
    nextFrame_.clear();
    const Waiting* end = batch_.begin() + dueFrames;
    for (const Waiting* w = batch_.begin(); w != end; ++w)
      if (current(*w)) resume(w->handle, w->index);
    if (dueFrames < batch_.size()) {
      carry_.clear();
      for (const Waiting* w = end; w != batch_.end(); ++w)
        if (current(*w)) carry_.push_back(*w);
      nextFrame_.prepend(carry_.data(), carry_.size());
    }
    batch_.clear();
    return;
  }
  batch_.clear();
  size_t keep = 0;
  for (size_t i = 0; i < nextFrame_.size(); ++i) {
    const Waiting& w = nextFrame_[i];
    if (!current(w)) continue;
    if (i < dueFrames) batch_.push(w);
    else nextFrame_.begin()[keep++] = w;
  }
  nextFrame_.truncate(keep);
  nextFrame_.allFresh();  // those kept were begun in this frame
  const size_t frames = batch_.size();
  // A small tolerance keeps accumulated frame times (0.1 s = 6 frames of
  // 1/60 s) from missing a wait by a rounding error.
  while (!timed_.empty() && now + 1e-9 >= timed_.front().due) {
    std::pop_heap(timed_.begin(), timed_.end(), laterDue);
    const Timed t = timed_.back();
    timed_.pop_back();
    if (current(t.wait)) batch_.push(t.wait);
    else if (staleTimed_ > 0) --staleTimed_;
  }
  // Both kinds in the order their waits began.
  if (frames > 0 && batch_.size() > frames) std::sort(batch_.begin(), batch_.end(), earlierBegun);
  else if (batch_.size() > frames + 1) std::sort(batch_.begin() + frames, batch_.end(), earlierBegun);
  resumeBatch();
}

void Scheduler::resumeEndOfFrame(long frame) {
  // Every end-of-frame wait begun up to this frame is due; the clock only
  // runs ahead of `frame` when a caller drives the passes by hand.
  batch_.clear();
  batch_.swap(endOfFrame_);
  const size_t due = frame_ > frame ? batch_.fresh() : batch_.size();
  for (size_t i = due; i < batch_.size(); ++i)
    if (current(batch_[i])) endOfFrame_.push(batch_[i]);
  batch_.truncate(due);
  resumeBatch();
}

}  // namespace exhibit
