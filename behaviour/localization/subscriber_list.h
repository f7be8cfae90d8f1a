#pragma once
#include <cstddef>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/json.h"

namespace exhibit {

// An event that components subscribe to: callbacks run in the order of
// subscription. A subscription lasts until the subscriber is destroyed (or it
// unsubscribes); a destroyed subscriber, or one whose destruction was asked
// for during the event, is never called. Subscribing the same callback of
// the same component twice keeps one subscription.
//
//   manager->OnLanguageChangeEvent.subscribe(this, [](Component* c) {
//     static_cast<VoiceOverManager*>(c)->ChangeCurrentVoiceOver();
//   });
//
// Raising allocates nothing. Subscribers added while the event is being
// raised are called from the next raise on.
template <class... Args>
class SubscriberList {
 public:
  using Callback = void (*)(Component*, Args...);

  void subscribe(Component* owner, Callback callback) {
    if (!owner || !callback) return;
    for (const Entry& e : entries_)
      if (e.owner == owner->handle() && e.callback == callback) return;
    entries_.push_back({owner->handle(), callback});
  }

  void unsubscribe(const Component* owner, Callback callback) {
    if (!owner) return;
    for (Entry& e : entries_)
      if (e.owner == owner->handle() && e.callback == callback) drop(e);
    compact();
  }

  // Ends every subscription of `owner` (its destroy hook).
  void unsubscribeAll(const Component* owner) {
    if (!owner) return;
    for (Entry& e : entries_)
      if (e.owner == owner->handle()) drop(e);
    compact();
  }

  void clear() {
    for (Entry& e : entries_) drop(e);
    compact();
  }

  // Live subscribers, in subscription order.
  size_t size() const {
    size_t n = 0;
    for (const Entry& e : entries_)
      if (e.callback && ObjectTable::get().find(e.owner)) ++n;
    return n;
  }
  bool contains(const Component* owner) const {
    for (const Entry& e : entries_)
      if (owner && e.callback && e.owner == owner->handle()) return true;
    return false;
  }

  void raise(Args... args) {
    ++raising_;
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
      // Copied: a callback may subscribe others and grow the list.
      const Entry e = entries_[i];
      if (!e.callback) continue;
      auto* c = static_cast<Component*>(ObjectTable::get().find(e.owner));
      if (!c) {
        drop(entries_[i]);
        continue;
      }
      if (c->destroyPending()) continue;
      e.callback(c, args...);
    }
    --raising_;
    compact();
  }

  // The subscribers' objects as "#id" (or name), for reading by paths.
  Json describe() const {
    Json out = Json::array();
    for (const Entry& e : entries_)
      if (e.callback)
        if (auto* c = static_cast<Component*>(ObjectTable::get().find(e.owner))) out.push_back(c->gameObject().refText());
    return out;
  }

 private:
  struct Entry {
    Handle owner;
    Callback callback = nullptr;
  };
  void drop(Entry& e) {
    e.callback = nullptr;
    dirty_ = true;
  }
  // Dropped entries leave only once no raise is walking the list.
  void compact() {
    if (raising_ > 0 || !dirty_) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.callback; });
    dirty_ = false;
  }
  std::vector<Entry> entries_;
  int raising_ = 0;
  bool dirty_ = false;
};

}  // namespace exhibit
