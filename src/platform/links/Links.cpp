/*
 * Hands a URL to the installed opener, kept in one function-local static. While that is empty, the
 * URL goes to the log as an info line instead.
 */
#include "platform/links/Links.h"

#include <SDL.h>
#include <fmt/format.h>

#include "platform/log/Log.h"

namespace tb {
namespace {
Links::Opener& Installed() {
    static Links::Opener opener;
    return opener;
}
}  // namespace

void Links::OpenURL(const std::string& url) {
    if (Installed()) {
        Installed()(url);
    } else {
        Log::Info(fmt::format("Opening {}", url));
    }
}

void Links::SetOpener(Opener opener) {
    Installed() = std::move(opener);
}

void Links::OpenWithSystem(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Warning(fmt::format("Could not open {}: {}", url, SDL_GetError()));
    }
}

}  // namespace tb
