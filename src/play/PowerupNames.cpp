/*
 * Turns a powerup type into its string table entries and its sprite name. Name and description
 * share the key from PowerupKey, while sprites have a switch of their own, so a new type needs a
 * case in both.
 */
#include "play/PowerupNames.h"

#include <fmt/format.h>

#include "platform/strings/Strings.h"

namespace tb {

namespace {

const char* PowerupKey(PowerupType type) {
    switch (type) {
        case PowerupType::Crusher:
            return "crusher";
        case PowerupType::Bomb:
            return "bomb";
        case PowerupType::Swap:
            return "swap";
        case PowerupType::ColorBomb:
            return "colorbomb";
    }
    // Reached by a number cast to the enum that matches no case.
    return "unknown";
}

}  // namespace

std::string PowerupName(PowerupType type) {
    // For Bomb the key is "powerup.bomb.name".
    return Strings::Get(fmt::format("powerup.{}.name", PowerupKey(type)));
}

std::string PowerupDescription(PowerupType type) {
    return Strings::Get(fmt::format("powerup.{}.description", PowerupKey(type)));
}

std::string PowerupSprite(PowerupType type) {
    switch (type) {
        case PowerupType::Crusher:
            return "powerup_crusher";
        case PowerupType::Bomb:
            return "powerup_bomb";
        case PowerupType::Swap:
            return "powerup_swap";
        case PowerupType::ColorBomb:
            return "powerup_colorbomb";
    }
    return "";
}

}  // namespace tb
