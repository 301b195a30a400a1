/*
 * Keeps the coin balance in the preferences: each change reads it through Coins, which creates it
 * if absent, and writes it through Store, which clamps and then tells the listeners.
 */
#include "progress/CoinsSystem.h"

#include <algorithm>
#include <limits>

#include "platform/prefs/Prefs.h"
#include "progress/EconomyKeys.h"
#include "progress/ProgressKeys.h"

namespace tb {

CoinsSystem& CoinsSystem::Shared() {
    static CoinsSystem shared;
    return shared;
}

void CoinsSystem::EnsureBalance() {
    if (!Prefs::HasKey(EconomyKeys::Coins)) {
        Prefs::SetInt(EconomyKeys::Coins, std::max(0, GameConfig.InitialCoins));
    }
}

int32_t CoinsSystem::Coins() {
    EnsureBalance();
    return std::max(0, Prefs::GetInt(EconomyKeys::Coins, 0));
}

void CoinsSystem::BuyCoins(int32_t amount) {
    Store(int64_t{Coins()} + amount);
}

void CoinsSystem::SpendCoins(int32_t amount) {
    Store(int64_t{Coins()} - amount);
}

// Takes 64 bits so that a sum past the 32-bit range is clamped, not wrapped. The balance is stored
// before Notify, so a listener calling Coins reads the new one.
void CoinsSystem::Store(int64_t balance) {
    const auto clamped =
        static_cast<int32_t>(std::clamp<int64_t>(balance, 0, std::numeric_limits<int32_t>::max()));
    Prefs::SetInt(EconomyKeys::Coins, clamped);
    onCoinsUpdated.Notify(clamped);
}

}  // namespace tb
