/*
 * Registers commands that imitate what a player or the platform does around the screens: scene
 * changes with a transition, the Back button, going to the background and the message popup. Each
 * handler checks its words, passes the request on and runs a single frame, so the script goes on
 * while a transition may still be under way and must wait for its end itself.
 */
#include "TransitionCommands.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <system_error>

#include <fmt/format.h>

#include "ScriptDriver.h"
#include "platform/core/Scenes.h"
#include "platform/engine/AppLifecycle.h"
#include "platform/input/Keys.h"
#include "shell/PopUpAndScreenTransition.h"

namespace tb {
namespace {

// Only plain digits count, so "-1" or "1a" is treated as a scene name. The empty test is needed
// because all_of is true for an empty word, and the unsigned char because isdigit is undefined for
// negative values.
bool IsNumber(const std::string& word) {
    return !word.empty() &&
           std::all_of(word.begin(), word.end(), [](unsigned char c) { return std::isdigit(c); });
}

}  // namespace

void AddTransitionCommands(ScriptDriver& driver) {
    driver.AddCommand("change-scene", [&driver](CommandArgs& args) {
        const std::string target = args.Word("scene name or index");
        // Empty is asked first because Number throws when no word is left.
        const float seconds = args.Empty() ? 1.0f : static_cast<float>(args.Number("seconds"));
        args.End();
        if (IsNumber(target)) {
            int index = 0;
            const auto [end, error] =
                std::from_chars(target.data(), target.data() + target.size(), index);
            // Digits alone can still overflow an int, as 99999999999 does, so the parse result is
            // checked before Scenes::Get sees the index.
            if (error != std::errc{} || end != target.data() + target.size() ||
                !Scenes::Get(index)) {
                throw CommandError(fmt::format(
                    "change-scene: there is no scene with index {} (the scenes are 0 to 3)",
                    target));
            }
            PopUpAndScreenTransition::ChangeScene(index, seconds);
        } else {
            // A name is passed on without a check here, unlike an index.
            PopUpAndScreenTransition::ChangeScene(target, seconds);
        }
        driver.RunFrames(1);
    });

    // The phone's Back button (Escape on a desktop), seen by the next frame.
    driver.AddCommand("key", [&driver](CommandArgs& args) {
        const std::string key = args.Word("key name");
        args.End();
        if (key != "back") {
            throw CommandError("key: the only key is back");
        }
        Keys::QueueBack();
        driver.RunFrames(1);
    });

    // The app goes to the background or comes back, as the platform reports it.
    driver.AddCommand("app", [&driver](CommandArgs& args) {
        const std::string state = args.Word("background or foreground");
        args.End();
        if (state != "background" && state != "foreground") {
            throw CommandError("app: expected background or foreground, got \"" + state + "\"");
        }
        // Set before the frame, so that frame already runs in the new state.
        AppLifecycle::SetInBackground(state == "background");
        driver.RunFrames(1);
    });

    driver.AddCommand("message-popup", [&driver](CommandArgs& args) {
        // Takes the rest of the line, so the text may hold blanks, but leaving it out is an error.
        const std::string text = args.Rest("text");
        PopUpAndScreenTransition::OpenPopUp(text, 1.0f);
        driver.RunFrames(1);
    });
}

}  // namespace tb
