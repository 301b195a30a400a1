/*
 * Routes shared text through one replaceable function kept in a function-local static, which
 * starts out empty, so sharing before any setup falls through to a log line.
 */
#include "platform/share/Share.h"

#include <SDL.h>
#include <fmt/format.h>

#include "platform/log/Log.h"

namespace tb {
namespace {
Share::Sharer& Installed() {
    static Share::Sharer sharer;
    return sharer;
}
}  // namespace

void Share::ShareText(const std::string& text) {
    if (Installed()) {
        Installed()(text);
    } else {
        Log::Info("Sharing a text (no share sheet on this device)");
    }
}

// The new function replaces the previous one, since only one is held at a time.
void Share::SetSharer(Sharer sharer) {
    Installed() = std::move(sharer);
}

void Share::CopyToClipboard(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Warning(
            fmt::format("Could not copy the shared text to the clipboard: {}", SDL_GetError()));
    }
}

}  // namespace tb
