#include "engine/core/routine.h"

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

void detail::WaitAwaiter::await_suspend(Routine::HandleType h) const {
  auto& p = h.promise();
  p.scheduler->suspend(p.entry, kind, seconds);
}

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
  e = Entry{h, owner ? owner->handle() : Handle{}, WaitKind::None, 0.0, frame_, pass_, true, false, false};
  h.promise().scheduler = this;
  h.promise().entry = index;
  resume(index);
}

void Scheduler::suspend(int entry, WaitKind kind, float seconds) {
  Entry& e = entries_[entry];
  e.kind = kind;
  // A wait that is not a number would never come due: it counts as 0.
  e.due = now_ + (std::isnan(seconds) ? 0.0f : seconds);
  e.queuedFrame = frame_;
  e.waitPass = pass_;
}

void Scheduler::resume(int index) {
  // The scene stops a component's routines before freeing it; this keeps a
  // routine whose owner went some other way from running on freed memory.
  const Handle owner = entries_[index].owner;
  if (owner && !ObjectTable::get().find(owner)) {
    finish(index);
    return;
  }
  entries_[index].kind = WaitKind::None;
  entries_[index].running = true;
  Routine::HandleType h = entries_[index].handle;
  h.resume();
  // The body may have started other routines, so `entries_` may have moved.
  Entry& e = entries_[index];
  e.running = false;
  if (e.cancelled || h.done()) finish(index);
}

void Scheduler::finish(int index) {
  Entry& e = entries_[index];
  if (e.handle) e.handle.destroy();
  e = Entry{};
  free_.push_back(index);
}

void Scheduler::stopAll(const Component* owner) {
  if (!owner) return;
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].alive && entries_[i].owner == owner->handle()) {
      if (entries_[i].running) {
        // The routine is running right now (it deactivated its own object);
        // it is destroyed when it next suspends or returns.
        entries_[i].cancelled = true;
        continue;
      }
      finish(static_cast<int>(i));
    }
}

void Scheduler::resumeTimed(double now, long frame) {
  setClock(now, frame);
  const long pass = ++pass_;
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (!e.alive || e.running || e.waitPass == pass) continue;
    bool due = false;
    // A small tolerance keeps accumulated frame times (0.1 s = 6 frames of
    // 1/60 s) from missing a wait by a rounding error.
    if (e.kind == WaitKind::Seconds) due = now + 1e-9 >= e.due;
    else if (e.kind == WaitKind::NextFrame) due = e.queuedFrame < frame;
    if (due) resume(static_cast<int>(i));
  }
}

void Scheduler::resumeEndOfFrame(long frame) {
  const long pass = ++pass_;
  const size_t count = entries_.size();
  for (size_t i = 0; i < count; ++i) {
    Entry& e = entries_[i];
    if (!e.alive || e.running || e.kind != WaitKind::EndOfFrame || e.waitPass == pass) continue;
    if (e.queuedFrame > frame) continue;
    resume(static_cast<int>(i));
  }
}

size_t Scheduler::running() const {
  size_t n = 0;
  for (auto& e : entries_) n += e.alive ? 1 : 0;
  return n;
}

}  // namespace exhibit
