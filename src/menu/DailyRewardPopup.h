#pragma once

#include <array>
#include <string>

#include "shell/Popup.h"

namespace tb {

class Image;
class Text;

// The seven-day calendar of the daily reward. Each day object ("Day1" ..
// "Day7") has a background card, a day picture, an amount and a mark (tick
// or lock); BunchSetUp(p) gives days before p the rewarded look, day p
// today's look and the days after it the look of days to come. Obtain adds
// dailyCoin coins; either button closes the popup and shows the banner again.
class DailyRewardPopup : public Popup {
  public:
    static constexpr const char* kPath = "Popups/DailyRewardPopup";
    struct Day {
        Image* background = nullptr;  // the card
        Image* dayImage = nullptr;    // the coin picture
        Image* lockImage = nullptr;   // the tick or the lock
        Text* amount = nullptr;
    };
    std::array<Day, 7> days{};
    int dailyCoin = 100;
    // Entry 0: a day already rewarded; 1: today's reward; 2: a day to come.
    std::array<std::string, 3> dayImg{"coin", "gift", "coin"};
    std::array<std::string, 3> bgImg{"day_card_past", "day_card_today", "day_card_future"};
    std::array<std::string, 3> lockImg{"tick", "star_filled", "icon_lock"};

    void Awake() override;
    void Start() override;

    void BunchSetUp(int dailyBonusDay);
    void RewardedBunch(int dailyBonusDay);
    void ClaimNowBunch(int dailyBonusDay);
    void LockedBunch(int dailyBonusDay);
    void OnObtainBtn();
    void OnCloseBtn();

  private:
    void Look(int day, int entry);
    static void ShowBanner();
    bool taken_ = false;
};

void RegisterDailyRewardClasses();

}  // namespace tb
