#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace tb::AdPackage {

// What the package's popups do, apart from how a popup is shown and closed:
// a popup view calls these from its buttons and hands in `close`, its
// standard close (fade and shrink, destroyed 0.5 s later).

// Rate us: five stars, a rate button and a close button.
class RateUsPopUp {
  public:
    static constexpr int StarCount = 5;
    explicit RateUsPopUp(std::function<void()> close) : close_(std::move(close)) {}

    uint8_t starsRated = 0;
    // Star index (0 for the first) pressed: it and those before it light up.
    void OnClick_Star(uint8_t index);
    bool IsLit(int index) const { return index < starsRated; }
    // Stores "isRated" ("true" from minimum_rate_star stars on, which also
    // opens the store page; "false" otherwise), then closes.
    void OnClickBtn_RateUs();
    void OnCloseBtn_RateUs();
    // Performs the win popup's waiting action unless the rating was asked
    // for from the main menu.
    void anyRateBtnClick();

  private:
    std::function<void()> close_;
};

// The optional update: OK and Cancel close it and start the daily-reward
// check; Update closes it and opens the store page.
class UpdatePopUp {
  public:
    explicit UpdatePopUp(std::function<void()> close) : close_(std::move(close)) {}
    void OnCloseClicked();
    void OnUpdateClicked();

  private:
    std::function<void()> close_;
};

// The forced update: its text is force_update_title with every backslash-n
// pair as two line feeds; Update opens the store page and leaves it open.
class ForceUpdatePopUp {
  public:
    static std::string DescriptionText();
    void OnUpdateClicked();
};

// The new-app popup: Cancel starts the daily-reward check, closes and shows
// the banner.
class NewAppPopUp {
  public:
    explicit NewAppPopUp(std::function<void()> close) : close_(std::move(close)) {}
    void OnCancelClicked();

  private:
    std::function<void()> close_;
};

// The back popup: OK quits in the main menu and otherwise goes one scene
// back; then (both) it closes. Cancel only closes.
class BackPopUp {
  public:
    explicit BackPopUp(std::function<void()> close) : close_(std::move(close)) {}
    void OnOkButtonClicked();
    void OnCancelClicked();

  private:
    std::function<void()> close_;
};

}  // namespace tb::AdPackage
