#pragma once

#include <functional>
#include <string>

namespace tb {

// Opening a URL outside the app (the store page, the policy page). The app
// installs the opener once: the system's browser in a window, a printed
// line in the script driver. Until then a URL is only logged.
class Links {
  public:
    using Opener = std::function<void(const std::string& url)>;
    static void OpenURL(const std::string& url);
    // Installs the opener; an empty one goes back to logging.
    static void SetOpener(Opener opener);
    // The system's own opener (SDL's; logs a warning when it cannot open).
    static void OpenWithSystem(const std::string& url);
};

}  // namespace tb
