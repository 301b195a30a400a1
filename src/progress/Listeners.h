#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace tb {

// A multicast callback: listeners added with Subscribe are told, in the order
// they subscribed, each time Notify runs. A listener may subscribe or
// unsubscribe anyone (itself included) while being told; the change counts
// from the next Notify.
template <class... Args>
class Listeners {
  public:
    using Callback = std::function<void(Args...)>;
    using Id = unsigned long long;

    // The id that removes the listener again; never 0.
    Id Subscribe(Callback callback) {
        const Id id = ++lastId_;
        entries_.push_back({id, std::move(callback)});
        return id;
    }
    void Unsubscribe(Id id) {
        std::erase_if(entries_, [id](const Entry& entry) { return entry.id == id; });
    }
    void Notify(Args... args) const {
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot) {
            if (entry.callback) {
                entry.callback(args...);
            }
        }
    }
    std::size_t Count() const { return entries_.size(); }

  private:
    struct Entry {
        Id id;
        Callback callback;
    };
    std::vector<Entry> entries_;
    Id lastId_ = 0;
};

}  // namespace tb
