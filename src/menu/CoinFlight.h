#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/ObjectRef.h"

namespace tb {

class Text;

// Coins claimed in a popup flying to the balance: a few coin sprites leave
// the claim's place one after another and land on the balance's coin, which
// counts up a step per coin and pops as each lands. Only the show flies: the
// claimer stores the new balance before the flight starts, so a flight cut
// short (the scene changes, the app quits) loses nothing.
//
// The balance is the topmost active "CoinsText" label (its sibling "CoinIcon"
// is where the coins land). A screen that shows none (the main menu) brings
// out its hidden "CoinsPill" for the flight, or gets one at the top, which
// fades once the flight is over.
class CoinFlight : public Behaviour {
  public:
    static constexpr int kCoins = 6;
    // Seconds between two coins leaving, and each coin's time in the air.
    static constexpr float kStagger = 0.08f;
    static constexpr float kFlightSeconds = 0.55f;
    // How long the flight's own pill stays after the last coin, then fades.
    static constexpr float kPillStays = 0.7f;
    static constexpr float kPillFades = 0.25f;
    // Above the screens, their popups and the game's top bar; below notices
    // and the scene-change curtain.
    static constexpr int kSortingOrder = 40;
    static constexpr const char* kPillTemplate = "Screens/GameTopBar";

    // Starts a flight from `from` (reference pixels) to the balance, which
    // shows `before` until the first coin lands and `after` once the last has.
    // Null (nothing shown, nothing lost) when there is nothing to fly.
    static CoinFlight* ToBalance(Vec2 from, int32_t before, int32_t after);
    // The screen centre of a UI object, or of the screen when it has no rectangle.
    static Vec2 CentreOf(const GameObject& object);

    void Update() override;
    void OnDestroy() override;

    // Coins that have landed so far.
    int Landed() const { return landed_; }

  private:
    struct Coin {
        GameObject* object = nullptr;
        Vec2 start, control;
    };

    void Land();
    void ShowOnBalance(int32_t value);
    void Punch();
    Vec2 TargetPoint() const;
    void HideShownPill();

    std::vector<Coin> coins_;
    Vec2 target_;
    ObjectRef counter_;
    ObjectRef landing_;    // the balance's coin icon, when it has one
    ObjectRef pill_;       // the pill shown for this flight, when the screen showed no balance
    ObjectRef shownPill_;  // the screen's own hidden pill, put away again after the flight
    std::string written_;  // what the flight last wrote on the balance
    int32_t before_ = 0, after_ = 0;
    int landed_ = 0;
    float age_ = 0;
    bool countsOn_ = true;  // false once something else has changed the balance's text
};

}  // namespace tb
