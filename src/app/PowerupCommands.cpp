#include "PowerupCommands.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <fmt/format.h>

#include "ScriptDriver.h"
#include "play/GameScreen.h"
#include "play/PowerupSelection.h"

namespace tb {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

void AddPowerupCommands(ScriptDriver& driver) {
    driver.AddCommand("arm-powerup", [&driver](CommandArgs& args) {
        const std::string name = args.Word("powerup (Crusher, Bomb, Swap or ColorBomb)");
        args.End();
        std::optional<PowerupType> type;
        for (int i = 0; i < EnumCount<PowerupType>(); ++i) {
            const auto candidate = static_cast<PowerupType>(i);
            if (Lower(std::string(EnumName(candidate))) == Lower(name)) {
                type = candidate;
            }
        }
        if (!type) {
            throw CommandError(fmt::format(
                "arm-powerup: unknown powerup \"{}\" (Crusher, Bomb, Swap or ColorBomb)", name));
        }
        if (!GameScreen::Instance) {
            throw CommandError("arm-powerup: there is no game screen");
        }
        if (!ArmPowerup(*type)) {
            throw CommandError(fmt::format("arm-powerup: no {} in store ({} is 0)", name,
                                           PowerupCharges::Key(*type)));
        }
        driver.RunFrames(1);
    });
}

}  // namespace tb
