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
constexpr auto laterDue = [](const auto& a, const auto& b) { return a.due > b.due || (a.due == b.due && a.seq > b.seq); };
}  // namespace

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
  }
  Entry& e = entries_[index];
  e = Entry{};
  e.handle = h;
  e.alive = true;
  e.queuedFrame = frame_;
  if (owner) {
    e.owner = owner->handle();
    e.ownerPtr = owner;
    e.nextOwned = owner->routineHead_;
    if (e.nextOwned >= 0) entries_[e.nextOwned].prevOwned = index;
    owner->routineHead_ = index;
  }
  ++alive_;
  h.promise().scheduler = this;
  h.promise().entry = index;
  resume(index);
}

void Scheduler::pushTimed(int entry) {
  const Entry& e = entries_[entry];
  timed_.push_back({e.due, e.waitSeq, entry});
  std::push_heap(timed_.begin(), timed_.end(), laterDue);
}

void Scheduler::resume(int index) {
  // Its queue item is taken: it waits for nothing until it suspends again.
  entries_[index].kind = WaitKind::None;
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
  entries_[index].running = true;
  Routine::HandleType h = entries_[index].handle;
  h.resume();
  // The body may have started other routines, so `entries_` may have moved.
  Entry& e = entries_[index];
  e.running = false;
  if (e.cancelled || h.done()) finish(index);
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
  if (e.kind == WaitKind::Seconds) ++staleTimed_;
  Routine::HandleType h = e.handle;
  e = Entry{};
  --alive_;
  // Destroying the frame runs the destructors of its locals, which may start
  // routines: the slot is freed only after it.
  if (h) h.destroy();
  free_.push_back(index);
  if (staleTimed_ > 64 && staleTimed_ * 2 > timed_.size()) compactTimed();
}

void Scheduler::compactTimed() {
  std::erase_if(timed_, [this](const Timed& t) { return !current({t.index, t.seq}); });
  std::make_heap(timed_.begin(), timed_.end(), laterDue);
  staleTimed_ = 0;
}

void Scheduler::stopAll(const Component* owner) {
  if (!owner) return;
  for (int i = owner->routineHead_; i >= 0;) {
    Entry& e = entries_[i];
    const int next = e.nextOwned;
    if (e.running) {
      // The routine is running right now (it deactivated its own object);
      // it is destroyed when it next suspends or returns.
      e.cancelled = true;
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
  for (size_t i = 0; i < batch_.size(); ++i)
    if (current(batch_[i])) resume(batch_[i].index);
  batch_.clear();
}

void Scheduler::resumeTimed(double now, long frame) {
  setClock(now, frame);
  batch_.clear();
  if (timed_.empty() || now + 1e-9 < timed_.front().due) {
    // Only next-frame waits are due: resumed straight from their queue, in
    // order. Waits begun meanwhile go to the emptied queue; those not due yet
    // (begun in this frame's updates) go back in front of them.
    batch_.swap(nextFrame_);
    carry_.clear();
    for (size_t i = 0; i < batch_.size(); ++i) {
      const Waiting w = batch_[i];
      if (!current(w)) continue;
      if (entries_[w.index].queuedFrame >= frame) carry_.push_back(w);
      else resume(w.index);
    }
    batch_.clear();
    if (!carry_.empty()) nextFrame_.insert(nextFrame_.begin(), carry_.begin(), carry_.end());
    return;
  }
  size_t keep = 0;
  for (const Waiting& w : nextFrame_) {
    if (!current(w)) continue;
    if (entries_[w.index].queuedFrame < frame) batch_.push_back(w);
    else nextFrame_[keep++] = w;
  }
  nextFrame_.resize(keep);
  const size_t frames = batch_.size();
  // A small tolerance keeps accumulated frame times (0.1 s = 6 frames of
  // 1/60 s) from missing a wait by a rounding error.
  while (!timed_.empty() && now + 1e-9 >= timed_.front().due) {
    std::pop_heap(timed_.begin(), timed_.end(), laterDue);
    const Timed t = timed_.back();
    timed_.pop_back();
    if (current({t.index, t.seq})) batch_.push_back({t.index, t.seq});
    else if (staleTimed_ > 0) --staleTimed_;
  }
  // Both kinds in the order their waits began.
  if (frames > 0 && batch_.size() > frames)
    std::sort(batch_.begin(), batch_.end(), [](const Waiting& a, const Waiting& b) { return a.seq < b.seq; });
  else if (batch_.size() > frames + 1)
    std::sort(batch_.begin() + static_cast<long>(frames), batch_.end(),
              [](const Waiting& a, const Waiting& b) { return a.seq < b.seq; });
  resumeBatch();
}

void Scheduler::resumeEndOfFrame(long frame) {
  batch_.clear();
  size_t keep = 0;
  for (const Waiting& w : endOfFrame_) {
    if (!current(w)) continue;
    if (entries_[w.index].queuedFrame <= frame) batch_.push_back(w);
    else endOfFrame_[keep++] = w;
  }
  endOfFrame_.resize(keep);
  resumeBatch();
}

}  // namespace exhibit
