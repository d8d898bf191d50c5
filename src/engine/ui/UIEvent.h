#pragma once
// A list of listeners for a widget event (a button's onClick, a toggle's onValueChanged ...).
//
// Listeners are called in the order they were added. Invoke works on a snapshot: a listener added
// during a dispatch waits for the next one, and a listener removed during a dispatch is not called.
// A listener can carry an owner key so that its owner removes exactly what it added.
#include <algorithm>
#include <functional>
#include <vector>

namespace engine {

template <class... Args>
class UIEvent {
 public:
  using Fn = std::function<void(Args...)>;

  // Returns an id, unique within this event, for RemoveListener.
  int AddListener(Fn fn, const void* owner = nullptr) {
    if (!fn) return 0;
    int id = nextId_++;
    listeners_.push_back({id, owner, std::move(fn)});
    return id;
  }
  void RemoveListener(int id) {
    Erase([&](const Listener& l) { return l.id == id; });
  }
  // Removes every listener added with this owner key.
  void RemoveListeners(const void* owner) {
    if (owner) Erase([&](const Listener& l) { return l.owner == owner; });
  }
  void RemoveAllListeners() {
    Erase([](const Listener&) { return true; });
  }
  size_t Count() const { return listeners_.size(); }
  bool HasListener(int id) const {
    return std::any_of(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.id == id; });
  }

  void Invoke(Args... args) {
    std::vector<int> ids;
    ids.reserve(listeners_.size());
    for (auto& l : listeners_) ids.push_back(l.id);
    for (int id : ids) {
      auto it = std::find_if(listeners_.begin(), listeners_.end(), [&](const Listener& l) { return l.id == id; });
      if (it == listeners_.end()) continue;
      Fn fn = it->fn;  // the listener may remove itself
      fn(args...);
    }
  }

 private:
  struct Listener {
    int id;
    const void* owner;
    Fn fn;
  };
  template <class P>
  void Erase(P pred) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), pred), listeners_.end());
  }
  std::vector<Listener> listeners_;
  int nextId_ = 1;
};

}  // namespace engine
