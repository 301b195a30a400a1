#pragma once

#include <string>

namespace tb {

// The push-notification service. The game's only call is its start with the
// app id, once per run; on this platform the start is logged, and a second
// start in the same run does nothing.
class PushService {
  public:
    static void Initialize(const std::string& appId);
    static bool Started();
    // Forgets the start (a new run; tests).
    static void Reset();
};

}  // namespace tb
