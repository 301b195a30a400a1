#pragma once

namespace tb {

// Whether the app is in the background (a phone's home button, another app
// in front). The backend reports the changes; game code that keeps time of
// its own (a level's countdown) stands still while the app is away.
class AppLifecycle {
  public:
    static bool InBackground();
    static void SetInBackground(bool inBackground);
};

}  // namespace tb
