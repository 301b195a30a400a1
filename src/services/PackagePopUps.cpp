#include "services/PackagePopUps.h"

#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/links/Links.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "services/AdManager.h"
#include "services/AppAdData.h"
#include "services/GameController.h"
#include "services/GlobalVariables.h"

namespace tb::AdPackage {
namespace {

void Close(const std::function<void()>& close) {
    if (close) {
        close();
    }
}

}  // namespace

void RateUsPopUp::OnClick_Star(uint8_t index) {
    starsRated = static_cast<uint8_t>(std::min<int>(index + 1, StarCount));
}

void RateUsPopUp::OnClickBtn_RateUs() {
    if (starsRated < AppAdData::minimum_rate_star) {
        Prefs::SetString(IsRatedKey, "false");
    } else {
        Prefs::SetString(IsRatedKey, "true");
        Links::OpenURL(GlobalVariables::storeRedirectURL());
    }
    anyRateBtnClick();
    Close(close_);
}

void RateUsPopUp::OnCloseBtn_RateUs() {
    anyRateBtnClick();
    Close(close_);
}

void RateUsPopUp::anyRateBtnClick() {
    if (GlobalVariables::rateLocationCounter() != 1) {
        Log::Info("Test");
        if (GameController* controller = GameController::Instance) {
            controller->WinPopUpActions();
        }
    }
}

void UpdatePopUp::OnCloseClicked() {
    Close(close_);
    AdManager::StartDailyRewardCheck();
}

void UpdatePopUp::OnUpdateClicked() {
    Close(close_);
    Links::OpenURL(GlobalVariables::storeRedirectURL());
}

std::string ForceUpdatePopUp::DescriptionText() {
    std::string text = AppAdData::force_update_title;
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 2)) {
        text.replace(at, 2, "\n\n");
    }
    return text;
}

void ForceUpdatePopUp::OnUpdateClicked() {
    Links::OpenURL(GlobalVariables::storeRedirectURL());
}

void NewAppPopUp::OnCancelClicked() {
    AdManager::StartDailyRewardCheck();
    Close(close_);
    if (AdManager* ads = AdManager::Instance) {
        ads->ShowBanner();
    }
}

void BackPopUp::OnOkButtonClicked() {
    if (Scenes::ActiveIndex() == AdManager::MenuScene) {
        if (Engine::Exists()) {
            Engine::Instance().Quit();
        }
    } else {
        Scenes::LoadAsync(Scenes::ActiveIndex() - 1);
    }
    Close(close_);
}

void BackPopUp::OnCancelClicked() {
    Close(close_);
}

}  // namespace tb::AdPackage
