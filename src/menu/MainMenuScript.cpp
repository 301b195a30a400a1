/*
 * Drives the main menu: it answers the buttons and the Back key, asks for the banner, hands out
 * the daily reward and shows short notices. Awake finds the two switch icons and installs the
 * daily-reward hook; Start then sets the icons and picks the start-up steps from the state of the
 * ad and configuration managers. Those managers and the rating controller are reached through
 * Instance pointers that may be null, so their uses are guarded. A notice lives on its own object
 * and removes itself once it has faded.
 */
#include "menu/MainMenuScript.h"

#include "platform/strings/Strings.h"

#include <algorithm>

#include "menu/DailyRewardPopup.h"
#include "menu/MenuParts.h"
#include "model/SceneIndex.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/input/Keys.h"
#include "platform/links/Links.h"
#include "platform/render/ScreenShape.h"
#include "platform/share/Share.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "progress/DailyReward.h"
#include "services/APIManager.h"
#include "services/AdManager.h"
#include "services/AppAdData.h"
#include "services/GameController.h"
#include "services/GlobalVariables.h"
#include "shell/PopUpAndScreenTransition.h"
#include "shell/SoundSwitches.h"
#include "shell/SpriteSwapper.h"
#include "sound/SoundSettings.h"
#include "sound/SoundSystem.h"

namespace tb {

using AdPackage::AdManager;
using AdPackage::APIManager;
using AdPackage::GlobalVariables;

namespace {

// The scene change from the menu to the map: the berry curtain, quickly.
constexpr float kPlayTransition = 0.6f;

// Reuses a swapper already on the icon, in which case the two sprite names passed here are
// ignored; otherwise adds one with them. The result is null when the icon is not found, so callers
// must check it.
SpriteSwapper* AddSwapper(GameObject& root, const std::string& icon, const std::string& on,
                          const std::string& off) {
    GameObject* object = FindDescendant(root, icon);
    if (!object) {
        return nullptr;
    }
    SpriteSwapper* swapper = object->GetComponent<SpriteSwapper>();
    if (!swapper) {
        swapper = &object->AddComponent<SpriteSwapper>(on, off);
    }
    return swapper;
}

}  // namespace

void MainMenuScript::Awake() {
    // The berries standing at the bottom corners grow with the backdrop,
    // which covers a tall phone's or a tablet's screen at a larger scale.
    const float cover = std::max(ScreenShape::Width() / ScreenShape::kDesignWidth,
                                 ScreenShape::Height() / ScreenShape::kDesignHeight);
    // Size and offset grow by the same factor, so a berry keeps its place relative to its corner:
    // at a cover of 1.25, a width of 200 and an offset of 40 become 250 and 50. The current values
    // are multiplied, so a second run would enlarge them again.
    for (const char* name : {"BerryLeft", "BerryRight"}) {
        if (auto* rect = PartNamed<RectTransform>(gameObject(), name)) {
            rect->sizeDelta = rect->sizeDelta * cover;
            rect->anchoredPosition = rect->anchoredPosition * cover;
        }
    }
    musicButton = AddSwapper(gameObject(), "MusicIcon", "icon_music_on", "icon_music_off");
    soundButton = AddSwapper(gameObject(), "SoundIcon", "icon_sound_on", "icon_sound_off");
    // The ad manager's hand-off after start-up and the update popups start
    // the daily-reward check on the menu present in the scene, if any (a
    // menu loaded over another one shares the hook with it).
    AdManager::SetDailyRewardCheck([] {
        // The menu is looked up when the hook runs, not captured, so the hook holds no pointer to
        // a menu that has since been destroyed.
        if (auto* menu = SceneGraph::Current().FindObjectOfType<MainMenuScript>()) {
            menu->CheckDailyBonusAsync();
        }
    });
}

void MainMenuScript::Start() {
    BaseScreen::Start();
    // The looks follow the stored switches.
    if (musicButton) {
        // Called directly so that the swapper's Awake has run before SetEnabled, whatever order
        // the scene wakes its components in.
        musicButton->Awake();
        musicButton->SetEnabled(SoundSettings::MusicOn());
    }
    if (soundButton) {
        soundButton->Awake();
        soundButton->SetEnabled(SoundSettings::SoundOn());
    }
    AdManager* ads = AdManager::Instance;
    if (ads) {
        ads->ShowBanner();
    }
    APIManager* api = APIManager::Instance;
    // A missing manager counts as missing configuration. Once the data has been fetched, Start
    // does not run the daily check itself and leaves it to the hook set in Awake.
    if (!api || !api->isAdApiDataFetched) {
        CheckDailyBonusAsync();
        if (api) {
            api->FetchConfiguration();
        }
    }
    if (!ads) {
        return;
    }
    if (!AdPackage::AppAdData::ads_show_flag) {
        ads->AppOpenAdCloseEvent();
    }
    // Independent of the test above: with the flag off and no app-open ad to show, the close event
    // is sent at once and again after the delay.
    if (!ads->isAppOpenToShow) {
        Invoke("CallAppOpenCloseEvent", kAppOpenFallbackDelay, [this] { CallAppOpenCloseEvent(); });
    }
}

void MainMenuScript::Update() {
    if (!Keys::BackPressed()) {
        return;
    }
    if (TopPopup()) {
        CloseCurrentPopup();  // Back closes the popup on top first
        return;
    }
    // The app services' own popup: OK quits, Cancel stays. One at a time: its
    // object carries the popup type's name as its tag.
    const auto backPopUp = AdPackage::PopUpTypeName(AdPackage::PopUpType::BackPopUp);
    if (backPopUp && SceneGraph::Current().FindWithTag(std::string(*backPopUp))) {
        return;
    }
    // When the popup cannot be opened, Back quits directly, so the key still has an effect.
    if (!AdManager::OpenPopUp(AdPackage::PopUpType::BackPopUp)) {
        OnBackClick();
    }
}

void MainMenuScript::OnPlayClick() {
    // A named change: a second press while the curtain falls is refused.
    const SceneInfo* next = Scenes::Get(Scenes::ActiveIndex() + 1);
    // The target is simply the next build index, so the map must directly follow the menu in the
    // scene order. Without a next scene the press does nothing.
    if (next) {
        PopUpAndScreenTransition::ChangeScene(next->name, kPlayTransition);
    }
}

void MainMenuScript::OnRateClick() {
    // Written before the controller is looked up, so the counter is set even when there is no
    // controller to ask for a review.
    GlobalVariables::SetRateLocationCounter(1);
    if (AdPackage::GameController* controller = AdPackage::GameController::Instance) {
        controller->RequestInAppReviewNow();
    }
}

void MainMenuScript::OnShareClick() {
    Share::ShareText(GlobalVariables::sharingText());
    ShowToast(Strings::Get(kShareToast));
}

void MainMenuScript::OnBackClick() {
    // Set before Quit, so that whatever runs during the shutdown already sees it.
    GlobalVariables::isBackButtonClicked = true;
    Engine::Instance().Quit();
}

void MainMenuScript::OnPolicyClick() {
    Links::OpenURL(GlobalVariables::policyURL());
    ShowToast(Strings::Get(kPolicyToast));
}

void MainMenuScript::OnMusicButtonPressed() {
    // The icon takes the state the toggle returns and keeps none of its own, so it cannot drift
    // from the switch. The toggle works without an icon too.
    const bool on = SoundSwitches::ToggleMusic();
    if (musicButton) {
        musicButton->SetEnabled(on);
    }
}

void MainMenuScript::OnSoundButtonPressed() {
    const bool on = SoundSwitches::ToggleSound();
    if (soundButton) {
        soundButton->SetEnabled(on);
    }
}

// Start's delayed call ends here. The manager is fetched again because it may have gone during the
// delay.
void MainMenuScript::CallAppOpenCloseEvent() {
    if (AdManager* ads = AdManager::Instance) {
        ads->AppOpenAdCloseEvent();
    }
}

void MainMenuScript::CheckDailyBonusAsync() {
    const std::optional<int32_t> day = DailyReward::CheckDailyBonus();
    if (!day) {
        if (AdManager* ads = AdManager::Instance) {
            ads->ShowBanner();
        }
        return;
    }
    const int32_t position = *day;
    // The day is captured by value, so the setup does not depend on this function's locals.
    OpenPopup<DailyRewardPopup>(DailyRewardPopup::kPath, [position](DailyRewardPopup& popup) {
        popup.BunchSetUp(position);
    });
}

void MainMenuScript::ShowToast(const std::string& text) {
    // Only one notice shows at a time. The search goes by object name, so it must match the name
    // given to the new toast below.
    if (GameObject* previous = FindDescendant(gameObject(), "Toast")) {
        GameObject::Destroy(*previous);
    }
    GameObject& toast = GameObject::Create("Toast", &transform());
    // Anchored to the middle of the bottom edge, y running down, so the offset of -250 lifts it
    // above that edge.
    toast.AddComponent<RectTransform>(Vec2{0.5f, 1}, Vec2{760, 150}, Vec2{0, -250});
    Image& back = toast.AddComponent<Image>("toast");
    // Neither the picture nor the words take presses, so buttons under the notice stay usable.
    back.raycastTarget = false;
    GameObject& label = GameObject::Create("ToastText", &toast.transform());
    label.AddComponent<RectTransform>(RectTransform::Stretch());
    Text& words = label.AddComponent<Text>(text, 50, Color{1, 1, 1, 1});
    words.raycastTarget = false;
    toast.AddComponent<Toast>();
}

// Fades by age: opaque up to 1.6 s, then at 1.8 s the alpha is 1 - 0.2 / 0.4 = 0.5, and at 2.0 s
// the object is destroyed. Unscaled time keeps the fade running at the same pace when game time is
// slowed or stopped.
void Toast::Update() {
    age_ += GameTime::unscaledDeltaTime();
    const float alpha = age_ < kShown ? 1.0f : std::max(0.0f, 1 - (age_ - kShown) / kFade);
    for (Graphic* graphic : gameObject().GetComponentsInChildren<Graphic>(true)) {
        graphic->SetAlpha(alpha);
    }
    if (age_ >= kShown + kFade) {
        GameObject::Destroy(gameObject());
    }
}

void BuildMainMenuScene() {
    // Created ahead of the screen, so the sound system's object exists before any menu code runs.
    GameObject& sound = GameObject::Create("SoundSystem");
    sound.AddComponent<SoundSystem>();
    BuildScreenOnCanvas(MainMenuScript::kTemplate, "MainMenu");
}

void RegisterMainMenuClasses() {
    // Handlers are found by these strings, so renaming a method must leave its string matching the
    // template.
    PopupTemplates::RegisterClass<MainMenuScript>(
        "MainMenuScript", {{"OnPlayClick", &MainMenuScript::OnPlayClick},
                           {"OnRateClick", &MainMenuScript::OnRateClick},
                           {"OnShareClick", &MainMenuScript::OnShareClick},
                           {"OnBackClick", &MainMenuScript::OnBackClick},
                           {"OnPolicyClick", &MainMenuScript::OnPolicyClick},
                           {"OnMusicButtonPressed", &MainMenuScript::OnMusicButtonPressed},
                           {"OnSoundButtonPressed", &MainMenuScript::OnSoundButtonPressed}});
    PopupTemplates::RegisterClass<Toast>("Toast");
}

}  // namespace tb
