#pragma once

#include <functional>
#include <string>

namespace tb {

// The share sheet: hands a text to the system for the player to send on. The
// app installs the sharer once: the clipboard on a desktop (the game shows
// its own "Copied to clipboard" notice), a printed line in the script driver.
// Until then a share is only logged. Sharing has no error path in the game.
class Share {
  public:
    using Sharer = std::function<void(const std::string& text)>;
    static void ShareText(const std::string& text);
    // Installs the sharer; an empty one goes back to logging.
    static void SetSharer(Sharer sharer);
    // The desktop's share: the text on the system clipboard (logs a warning
    // when the clipboard refuses it).
    static void CopyToClipboard(const std::string& text);
};

}  // namespace tb
