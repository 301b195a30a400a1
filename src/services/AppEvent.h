#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace tb::AdPackage {

// A static event without arguments: subscribers in order, by id. A
// subscriber may unsubscribe itself (or others) while the event is raised.
class AppEvent {
  public:
    int Subscribe(std::function<void()> handler) {
        subscribers_.emplace_back(++nextId_, std::move(handler));
        return nextId_;
    }
    void Unsubscribe(int id) {
        std::erase_if(subscribers_, [id](const auto& entry) { return entry.first == id; });
    }
    bool HasSubscribers() const { return !subscribers_.empty(); }
    void Raise() const {
        const auto copy = subscribers_;
        for (const auto& [id, handler] : copy) {
            handler();
        }
    }
    void Clear() { subscribers_.clear(); }

  private:
    std::vector<std::pair<int, std::function<void()>>> subscribers_;
    int nextId_ = 0;
};

}  // namespace tb::AdPackage
