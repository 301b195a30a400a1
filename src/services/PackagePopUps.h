#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "shell/Popup.h"

namespace tb {
class Image;
class Text;
}  // namespace tb

namespace tb::AdPackage {

class APIManager;

// The base of the package's popups: built from their templates under
// content/ui/Popups, opened on a screen's popup stack (PackagePopUpViews.h).
class PopUp : public Popup {
  public:
    // The standard close: game time runs at normal speed again, the panel
    // fades, the popup shrinks and is destroyed 0.5 s later.
    void OnCloseButtonClicked();
    // The same with a bouncing shrink of the whole popup.
    void OnCustomCloseButtonClicked();
    // Destroys the popup's object at once.
    void ClosePopUp();
};

// Rate us: five stars, a rate button and a close button.
class RateUsPopUp : public PopUp {
  public:
    static constexpr int StarCount = 5;
    static constexpr const char* enableStar = "star_filled";
    static constexpr const char* disableStar = "star_empty";

    uint8_t starsRated = 0;

    void Awake() override;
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

    // The template's buttons, one action per star.
    void OnClickStar1() { OnClick_Star(0); }
    void OnClickStar2() { OnClick_Star(1); }
    void OnClickStar3() { OnClick_Star(2); }
    void OnClickStar4() { OnClick_Star(3); }
    void OnClickStar5() { OnClick_Star(4); }

  private:
    void ShowStars();
    std::array<Image*, StarCount> stars{};
};

// The optional update: OK and Cancel close it and start the daily-reward
// check; Update closes it and opens the store page.
class UpdatePopUp : public PopUp {
  public:
    void OnCloseClicked();
    void OnUpdateClicked();
};

// The forced update: its text is force_update_title with every backslash-n
// pair as two line feeds; Update opens the store page and leaves it open.
// It has no close.
class ForceUpdatePopUp : public PopUp {
  public:
    static std::string DescriptionText();
    void Awake() override;
    void OnUpdateClicked();
};

// The new-app popup: Cancel starts the daily-reward check, closes and shows
// the banner.
class NewAppPopUp : public PopUp {
  public:
    APIManager* apiManager = nullptr;
    void Start() override;
    void OnCancelClicked();
};

// The back popup: OK quits in the main menu and otherwise goes one scene
// back; then (both) it closes. Cancel only closes.
class BackPopUp : public PopUp {
  public:
    void OnOkButtonClicked();
    void OnCancelClicked() { OnCloseButtonClicked(); }
};

// Registers the popups' classes and their button actions for the templates.
void RegisterPackagePopUpClasses();

}  // namespace tb::AdPackage
