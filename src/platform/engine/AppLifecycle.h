#pragma once

#include <functional>

namespace tb {

// Whether the app is in the background (a phone's home button, another app
// in front). The backend reports the changes; game code that keeps time of
// its own (a level's countdown) stands still while the app is away, and
// listeners hear of every change (the ad manager's ad on return).
class AppLifecycle {
  public:
    using Listener = std::function<void(bool inBackground)>;

    static bool InBackground();
    // Tells the listeners when the state changes (a repeat changes nothing).
    static void SetInBackground(bool inBackground);

    // Returns a token for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int token);
};

}  // namespace tb
