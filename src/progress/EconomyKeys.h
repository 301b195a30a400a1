#pragma once

#include <string_view>

namespace tb {

// The stored keys of the player's economy, owned by their keepers: the coin
// balance (CoinsSystem), the lives (LivesSystem, with CheckForFreeLives
// keeping the countdown). Integers, except "next_life_time", the moment the
// next life is due in local seconds, stored as text.
struct EconomyKeys {
    static constexpr std::string_view Coins = "num_coins";
    static constexpr std::string_view Lives = "num_lives";
    static constexpr std::string_view NextLifeTime = "next_life_time";
};

}  // namespace tb
