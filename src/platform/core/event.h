#pragma once
// A multicast event. The subscriber list is replaced as a whole on each subscribe or
// unsubscribe, so a handler that subscribes or unsubscribes during a raise changes the next
// raise only; the raise in progress calls exactly the handlers present when it began.
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

// Identifies one subscription; 0 is "none".
using EventToken = uint64_t;

template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  EventToken Subscribe(Handler handler) {
    auto next = std::make_shared<List>(list_ ? *list_ : List{});
    EventToken token = ++lastToken_;
    next->push_back({token, std::move(handler)});
    list_ = std::move(next);
    return token;
  }
  EventToken operator+=(Handler handler) { return Subscribe(std::move(handler)); }

  void Unsubscribe(EventToken token) {
    if (!list_ || token == 0) return;
    auto next = std::make_shared<List>();
    next->reserve(list_->size());
    for (const auto& e : *list_)
      if (e.token != token) next->push_back(e);
    list_ = std::move(next);
  }
  void operator-=(EventToken token) { Unsubscribe(token); }

  void Clear() { list_.reset(); }
  size_t Count() const { return list_ ? list_->size() : 0; }
  bool Empty() const { return Count() == 0; }

  void Invoke(Args... args) const {
    auto snapshot = list_;  // keeps the raised list alive even if a handler replaces ours
    if (!snapshot) return;
    for (const auto& e : *snapshot) e.fn(args...);
  }
  void operator()(Args... args) const { Invoke(args...); }

 private:
  struct Entry {
    EventToken token;
    Handler fn;
  };
  using List = std::vector<Entry>;
  std::shared_ptr<const List> list_;
  EventToken lastToken_ = 0;
};

}  // namespace platform
