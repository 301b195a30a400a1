/*
 * Carries out the button actions of the package's popups and fills in what their templates leave
 * open: the lit stars of the rate-us popup, and the text and font size of the forced update.
 * RegisterPackagePopUpClasses ties the methods to the action names, and a press then runs one of
 * them. Most actions do their work and end in OnCloseButtonClicked, which restores game time and
 * starts the close. The popup's object lives on while it shrinks, so actions that must happen once
 * first test IsClosing().
 */
#include "services/PackagePopUps.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/links/Links.h"
#include "platform/log/Log.h"
#include "platform/strings/Strings.h"
#include "platform/time/GameTime.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/APIManager.h"
#include "services/AdManager.h"
#include "services/AppAdData.h"
#include "services/GameController.h"
#include "services/GlobalVariables.h"
#include "shell/PopupTemplates.h"
#include "shell/TransitionServices.h"

namespace tb::AdPackage {

void PopUp::OnCloseButtonClicked() {
    GameTime::SetTimeScale(1);
    Close();
}

// Returns early while closing, since a second call would kill the running bounce and start it
// again.
void PopUp::OnCustomCloseButtonClicked() {
    if (IsClosing()) {
        return;
    }
    GameTime::SetTimeScale(1);
    Close();
    // The bounce replaces the standard shrink; the popup still goes 0.5 s later.
    Tweens::KillOf(gameObject());
    // Has to start after the kill, which would otherwise remove it together with the shrink. Its
    // 0.3 s fit within the 0.5 s before the popup is destroyed.
    Tweens::Scale(transform(), 0, 0.3f).SetEase(Ease::OutBounce);
}

void PopUp::ClosePopUp() {
    GameObject::Destroy(gameObject());
}

// --- rate us -------------------------------------------------------------------

void RateUsPopUp::Awake() {
    PopUp::Awake();
    // The template's Star1 to Star5 fill slots 0 to 4. A missing star, or one without an Image,
    // leaves a null slot that ShowStars skips. starsRated is still 0 here, so every star starts
    // out empty.
    for (int i = 0; i < StarCount; ++i) {
        GameObject* star = FindDescendant(gameObject(), fmt::format("Star{}", i + 1));
        stars[static_cast<size_t>(i)] = star ? star->GetComponent<Image>() : nullptr;
    }
    ShowStars();
}

void RateUsPopUp::ShowStars() {
    for (int i = 0; i < StarCount; ++i) {
        if (Image* star = stars[static_cast<size_t>(i)]) {
            star->sprite = IsLit(i) ? enableStar : disableStar;
        }
    }
}

void RateUsPopUp::OnClick_Star(uint8_t index) {
    // Turns an index into a count: index 2 gives 3, which lights stars 0, 1 and 2. A later press
    // on a lower star reduces the rating again.
    starsRated = static_cast<uint8_t>(std::min<int>(index + 1, StarCount));
    ShowStars();
}

void RateUsPopUp::OnClickBtn_RateUs() {
    if (IsClosing()) {
        return;  // a second tap while it shrinks must not rate twice
    }
    // With a minimum of 3, two stars store "false" and open nothing, while three store "true" and
    // open the store page. Either way the popup goes on to the waiting action and the close.
    if (starsRated < AppAdData::minimum_rate_star) {
        GlobalVariables::SetRated(false);
    } else {
        GlobalVariables::SetRated(true);
        Links::OpenURL(GlobalVariables::storeRedirectURL());
    }
    anyRateBtnClick();
    OnCloseButtonClicked();
}

// Stores no rating, so an earlier "isRated" value stays as it was. The waiting action still runs,
// because the press on the win popup that led here has yet to take effect.
void RateUsPopUp::OnCloseBtn_RateUs() {
    if (IsClosing()) {
        return;
    }
    anyRateBtnClick();
    OnCloseButtonClicked();
}

void RateUsPopUp::anyRateBtnClick() {
    // A location counter of 1 marks a rating asked for from the main menu, where no win popup
    // waits. A counter never stored reads as 0 and so performs the action. Without a live
    // GameController nothing is performed.
    if (GlobalVariables::rateLocationCounter() != 1) {
        Log::Info("Test");
        if (GameController* controller = GameController::Instance) {
            controller->WinPopUpActions();
        }
    }
}

// --- updates -------------------------------------------------------------------

void UpdatePopUp::OnCloseClicked() {
    if (IsClosing()) {
        return;
    }
    OnCloseButtonClicked();
    AdManager::StartDailyRewardCheck();
}

void UpdatePopUp::OnUpdateClicked() {
    if (IsClosing()) {
        return;
    }
    // Unlike OnCloseClicked, this way out does not start the daily-reward check.
    OnCloseButtonClicked();
    Links::OpenURL(GlobalVariables::storeRedirectURL());
}

namespace {

// The largest font size, at most fontSize and at least 60% of it, at which
// text is expected to fit a box of width x height (reference pixels): lines
// are estimated from the font's mean advance (0.58 em for the rounded font)
// and a line skip of 1.2 em, paragraph by paragraph. A long published title
// shrinks instead of running over the icon and the button.
float FittingFontSize(const std::string& text, float fontSize, float width, float height) {
    const float smallest = fontSize * 0.6f;
    // Tries sizes in steps of 2 and takes the first that fits. For 60 bytes in a 400 x 150 box,
    // size 40 gives about 17.2 per line, so 4 lines and a height of 192, too tall; 38 and 36 also
    // need 4 lines. Size 34 gives about 20.3 per line, so 3 lines and 122.4, and is returned.
    for (float size = fontSize; size > smallest; size -= 2) {
        const float perLine = std::max(1.0f, width / (0.58f * size));
        float lines = 0;
        size_t begin = 0;
        while (begin <= text.size()) {
            // Without a further line feed, find returns npos and min turns it into the end of the
            // text. An empty paragraph still counts as one line, so blank lines take up height.
            // Lengths are in bytes, so characters of several bytes make the estimate larger.
            const size_t end = std::min(text.find('\n', begin), text.size());
            lines += std::max(1.0f, std::ceil(static_cast<float>(end - begin) / perLine));
            begin = end + 1;
        }
        if (lines * 1.2f * size <= height) {
            return size;
        }
    }
    // Reached when no tried size fits; the text may then still be taller than the box.
    return smallest;
}

}  // namespace

std::string ForceUpdatePopUp::DescriptionText() {
    // A configuration that gives no text still asks in the game's own words.
    std::string text = AppAdData::force_update_title.empty() ? Strings::Get("update.force_title")
                                                             : AppAdData::force_update_title;
    // JsonMemberText keeps the escaped form of a published text, so a line feed arrives here as a
    // backslash and an n. The pair and its replacement are both two characters long, and the
    // search resumes behind them.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 2)) {
        text.replace(at, 2, "\n\n");
    }
    return text;
}

void ForceUpdatePopUp::Awake() {
    PopUp::Awake();
    if (GameObject* description = FindDescendant(gameObject(), "DescriptionText")) {
        if (Text* text = description->GetComponent<Text>()) {
            text->text = DescriptionText();
            // The box is laid out on the popup's fixed-size panel.
            const auto* box = description->GetComponent<RectTransform>();
            const auto* panel = gameObject().GetComponent<RectTransform>();
            if (box && panel) {
                // The box's size is its anchors' share of the panel plus its own sizeDelta: on a
                // panel 600 wide, anchors at 0.1 and 0.9 with a sizeDelta of -20 give 600 * 0.8 -
                // 20 = 460. Without either RectTransform the template's font size stays.
                const float width =
                    panel->sizeDelta.x * (box->anchorMax.x - box->anchorMin.x) + box->sizeDelta.x;
                const float height =
                    panel->sizeDelta.y * (box->anchorMax.y - box->anchorMin.y) + box->sizeDelta.y;
                text->fontSize = FittingFontSize(text->text, text->fontSize, width, height);
            }
        }
    }
}

void ForceUpdatePopUp::OnUpdateClicked() {
    Links::OpenURL(GlobalVariables::storeRedirectURL());
}

// --- new app, back ---------------------------------------------------------------

void NewAppPopUp::Start() {
    PopUp::Start();
    apiManager = APIManager::Instance;
}

void NewAppPopUp::OnCancelClicked() {
    if (IsClosing()) {
        return;
    }
    AdManager::StartDailyRewardCheck();
    OnCloseButtonClicked();
    if (AdManager* ads = AdManager::Instance) {
        ads->ShowBanner();
    }
}

void BackPopUp::OnOkButtonClicked() {
    if (IsClosing()) {
        return;  // one step back per popup
    }
    // Leaving the menu means quitting; from scene 3 the step back loads scene 2. The installed
    // transition is preferred, and the plain load serves where no changeScene is set.
    if (Scenes::ActiveIndex() == AdManager::MenuScene) {
        if (Engine::Exists()) {
            Engine::Instance().Quit();
        }
    } else if (TransitionServices::Installed().changeScene) {
        TransitionServices::ChangeSceneTo(Scenes::ActiveIndex() - 1);  // behind the drop panel
    } else {
        Scenes::LoadAsync(Scenes::ActiveIndex() - 1);
    }
    OnCloseButtonClicked();
}

void RegisterPackagePopUpClasses() {
    using Rate = RateUsPopUp;
    // The quoted names are what the templates refer to, so a renamed method must keep its string.
    // The actions take no argument, which is why each star has a method of its own.
    PopupTemplates::RegisterPopupClass<Rate>("RateUsPopUp",
                                             {{"OnClickStar1", &Rate::OnClickStar1},
                                              {"OnClickStar2", &Rate::OnClickStar2},
                                              {"OnClickStar3", &Rate::OnClickStar3},
                                              {"OnClickStar4", &Rate::OnClickStar4},
                                              {"OnClickStar5", &Rate::OnClickStar5},
                                              {"OnClickBtn_RateUs", &Rate::OnClickBtn_RateUs},
                                              {"OnCloseBtn_RateUs", &Rate::OnCloseBtn_RateUs}});
    PopupTemplates::RegisterPopupClass<UpdatePopUp>(
        "UpdatePopUp", {{"OnCloseClicked", &UpdatePopUp::OnCloseClicked},
                        {"OnUpdateClicked", &UpdatePopUp::OnUpdateClicked}});
    PopupTemplates::RegisterPopupClass<ForceUpdatePopUp>(
        "ForceUpdatePopUp", {{"OnUpdateClicked", &ForceUpdatePopUp::OnUpdateClicked}});
    PopupTemplates::RegisterPopupClass<NewAppPopUp>(
        "NewAppPopUp", {{"OnCancelClicked", &NewAppPopUp::OnCancelClicked}});
    PopupTemplates::RegisterPopupClass<BackPopUp>(
        "BackPopUp", {{"OnOkButtonClicked", &BackPopUp::OnOkButtonClicked},
                      {"OnCancelClicked", &BackPopUp::OnCancelClicked}});
}

}  // namespace tb::AdPackage
