#pragma once

#include <cstdint>

#include "model/GameConfiguration.h"
#include "progress/Listeners.h"

namespace tb {

// The coin balance under "num_coins", shared by every screen and popup that
// handles coins. The balance is created as GameConfig.InitialCoins before its
// first use, never goes below 0, and every change tells the listeners the new
// balance at once, on the caller's thread.
class CoinsSystem {
  public:
    using Callback = Listeners<int32_t>::Callback;
    using SubscriptionId = Listeners<int32_t>::Id;

    // The app's one balance; its GameConfig is set when the configuration is loaded.
    static CoinsSystem& Shared();

    // The shipped values until the loaded configuration is set.
    GameConfiguration GameConfig = GameConfiguration::BuiltInDefaults();

    // The stored balance (created first when none is stored yet).
    int32_t Coins();
    // Adds amount coins (a gift, a purchase, a reward); the sum saturates.
    void BuyCoins(int32_t amount);
    // Takes amount coins, the balance stopping at 0. Callers check first.
    void SpendCoins(int32_t amount);
    // Stores InitialCoins when no balance is stored yet.
    void EnsureBalance();

    // Adds a listener of the new balance; nothing is told at once.
    SubscriptionId Subscribe(Callback callback) {
        return onCoinsUpdated.Subscribe(std::move(callback));
    }
    void Unsubscribe(SubscriptionId id) { onCoinsUpdated.Unsubscribe(id); }

    Listeners<int32_t> onCoinsUpdated;

  private:
    void Store(int64_t balance);
};

}  // namespace tb
