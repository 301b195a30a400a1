#pragma once

#include <optional>

#include "model/Enums.h"
#include "platform/routines/Routine.h"

namespace tb {

class GameObject;
class ILevelScreen;
class OutOfMovesPopup;

// What the player buys during a level, on the game screen: more moves or
// time (the out-of-moves offer), powerups (a powerup button with no unit in
// store offers them), coins when a price is out of reach; the top bar with
// the coin balance shown over the popups while a purchase is offered; and
// the free powerup a player with none gets at a level's start.
class LevelPurchases {
  public:
    // A time level always continues with this many seconds.
    static constexpr float kContinueSeconds = 30.0f;

    explicit LevelPurchases(ILevelScreen& screen) : screen(screen) {}
    ~LevelPurchases();
    LevelPurchases(const LevelPurchases&) = delete;
    LevelPurchases& operator=(const LevelPurchases&) = delete;

    // The top bar follows the balance from now on.
    void FollowCoins();
    void StopFollowingCoins();
    // A player with no powerup at all gets the next one of the cycle, once,
    // free, with its notice; the strip shows the stored units.
    void GiveFreePowerupIfNone();

    // The out-of-moves offer's buy button: pays and plays on, or offers coins.
    void BuyMoreMoves(OutOfMovesPopup& popup);
    // A powerup button: arms the powerup with a unit in store, else offers to buy.
    void OnPowerupButtonPressed(PowerupType type);
    // The strip shows the stored units again (after a purchase).
    void RefreshPowerupCounts();
    void OpenCoinsPopup();
    void OpenTopCanvas();
    void CloseTopCanvas();

  private:
    void ShowCoins(int coins);
    static Routine DelayAutoUnlockOpen(ILevelScreen* screen, PowerupType type);

    ILevelScreen& screen;
    std::optional<unsigned long long> coinsSubscription;
};

}  // namespace tb
