/*
 * Runs the level map, a tall column of level buttons that scrolls behind a fixed viewport. Awake
 * builds fixed pools of scenery tiles and buttons plus one avatar, and Start picks the current
 * level, centres it and either walks the avatar there or sets it down at once. After that, each
 * Update advances the walk and lets LayOut hand pooled objects to whatever has come into view.
 * Stored progress is read through CurrentLevel into currentLevel_, which decides how a button
 * looks, so it must be fresh before LayOut or SetLevel runs. Content y grows downwards, and level
 * 1 lies at the bottom.
 */
#include "menu/LevelScreen.h"

#include "platform/strings/Strings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "menu/EconomyPopups.h"
#include "menu/MapTrail.h"
#include "menu/MenuParts.h"
#include "model/SceneIndex.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/input/Keys.h"
#include "platform/input/Pointer.h"
#include "platform/log/Log.h"
#include "platform/time/GameTime.h"
#include "platform/tweens/Easing.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "play/GameConfigurationInUse.h"
#include "progress/CheckForFreeLives.h"
#include "progress/CoinsSystem.h"
#include "progress/LivesSystem.h"
#include "progress/PlayerProgress.h"
#include "services/AdManager.h"
#include "services/GlobalVariables.h"
#include "shell/AnimatedButton.h"
#include "shell/BackSteps.h"
#include "shell/MessagePopups.h"
#include "shell/PopUpAndScreenTransition.h"
#include "shell/ScreenTransition.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundSystem.h"

namespace tb {

namespace {

constexpr const char* kButtonTemplate = "Items/LevelButton";
// LayOut picks from these by tile index modulo the array's size, so tiles 0, 1 and 2 show meadow,
// hills and meadow. Another entry joins the cycle without further changes.
constexpr std::array<const char*, 2> kSceneryTiles{"map_tile_meadow", "map_tile_hills"};

void SetShown(Text* text, bool shown) {
    if (text) {
        text->gameObject().SetActive(shown);
    }
}

}  // namespace

// Level button.

void LevelButton::Awake() {
    // The part pointers are looked up once and tested for null wherever they are used, so a
    // template without one of these parts still works. The star objects are named from 1 while the
    // array starts at 0: "Star1" goes to stars[0].
    buttonImage = gameObject().GetComponent<Image>();
    button = gameObject().GetComponent<AnimatedButton>();
    numLevelText = PartNamed<Text>(gameObject(), "NumberShadow");
    numLevelTextBlue = PartNamed<Text>(gameObject(), "NumberBlue");
    numLevelTextPink = PartNamed<Text>(gameObject(), "NumberPink");
    for (int i = 0; i < 3; ++i) {
        stars[static_cast<size_t>(i)] =
            PartNamed<Image>(gameObject(), fmt::format("Star{}", i + 1));
    }
}

// Pooled buttons come here again and again with different levels, so each branch sets the sprite,
// all three number texts and the stars. Anything a branch left alone would still show the state of
// the level the button had before.
void LevelButton::SetLevel(int level, int currentLevel) {
    NumLevel = level;
    gameObject().SetName(fmt::format("LevelButton{}", level));
    const std::string number = fmt::format("{}", level);
    for (Text* text : {numLevelText, numLevelTextBlue, numLevelTextPink}) {
        if (text) {
            text->text = number;
        }
    }
    const auto showStars = [this](bool shown) {
        for (Image* star : stars) {
            if (star) {
                star->gameObject().SetActive(shown);
            }
        }
    };
    if (button) {
        // With current level 8, levels 1 to 8 can be pressed and 9 upwards cannot. The lock below
        // uses the opposite test, so it shows exactly where presses are off.
        button->Interactable = level <= currentLevel;
    }
    if (GameObject* lock = FindDescendant(gameObject(), "Lock")) {
        lock->SetActive(level > currentLevel);
    }
    if (level == currentLevel) {
        if (buttonImage) {
            buttonImage->sprite = currentButtonSprite;
        }
        SetShown(numLevelText, true);
        SetShown(numLevelTextPink, true);
        SetShown(numLevelTextBlue, false);
        showStars(false);
    } else if (level < currentLevel) {
        if (buttonImage) {
            buttonImage->sprite = playedButtonSprite;
        }
        SetShown(numLevelText, true);
        SetShown(numLevelTextBlue, true);
        SetShown(numLevelTextPink, false);
        showStars(true);
        // The stars fill from the left: a stored value of 2 gives stars[0] and stars[1] the yellow
        // sprite and stars[2] the empty one. A value of 0 leaves three empty stars showing, unlike
        // the current level, where they are hidden.
        const int lit = PlayerProgress::LevelStars(level);
        for (int i = 0; i < 3; ++i) {
            if (Image* star = stars[static_cast<size_t>(i)]) {
                star->sprite = i < lit ? yellowStarSprite : emptyStarSprite;
            }
        }
    } else {
        if (buttonImage) {
            buttonImage->sprite = lockedButtonSprite;
        }
        SetShown(numLevelText, false);
        SetShown(numLevelTextBlue, false);
        SetShown(numLevelTextPink, false);
        showStars(false);
    }
}

// The state is read back from the sprite and not stored separately, so the three button sprite
// names must differ from each other. OnButtonPressed relies on the locked name in the same way.
std::string LevelButton::State() const {
    const std::string shown = buttonImage ? buttonImage->sprite : "";
    if (shown == lockedButtonSprite) {
        return "locked";
    }
    return shown == currentButtonSprite ? "current" : "played";
}

int LevelButton::LitStars() const {
    int lit = 0;
    for (const Image* star : stars) {
        // A hidden star keeps the sprite of an earlier level, so the active flag has to be tested
        // as well. Without it a recycled button on the current or a locked level could report
        // stars nobody sees.
        lit += star && star->gameObject().activeSelf() && star->sprite == yellowStarSprite ? 1 : 0;
    }
    return lit;
}

void LevelButton::OnButtonPressed() {
    if (buttonImage && buttonImage->sprite == lockedButtonSprite) {
        return;
    }
    // The button holds no pointer to its screen and finds it by the same string that
    // BuildLevelMapScene passes when it builds the screen. The two must stay equal, or presses end
    // silently at the null check.
    GameObject* screenObject = SceneGraph::Current().Find("LevelScreen");
    auto* screen = screenObject ? screenObject->GetComponent<LevelScreen>() : nullptr;
    if (!screen) {
        return;
    }
    screen->OnLevelButton(NumLevel);
}

// Avatar.

void LevelAvatar::Update() {
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!rect) {
        return;
    }
    // Until the bobbing is switched on, the avatar sits exactly on basePosition. UpdateWalk moves
    // only that field, and this is where the change reaches the transform during a walk.
    if (!floating) {
        rect->anchoredPosition = basePosition;
        return;
    }
    // Its bobs end where they began, on its level (sin is 0 at whole turns
    // of pi); a press anywhere starts them again from there.
    constexpr float kRestAt = kBobsBeforeRest * std::numbers::pi_v<float>;
    if (runningTime >= kRestAt) {
        if (!Pointer::WentDown()) {
            rect->anchoredPosition = basePosition;
            return;
        }
        runningTime = 0;
    }
    // Subtracting moves the avatar up first, since y grows downwards: at runningTime pi/2 it is 10
    // pixels above its base, at 3*pi/2 10 below. The clock runs at twice real time, so the two
    // half turns up to kRestAt take about 3.14 seconds.
    rect->anchoredPosition = {basePosition.x, basePosition.y - std::sin(runningTime) * kBob};
    runningTime += 2 * GameTime::deltaTime();
}

// Level screen.

int LevelScreen::CurrentLevel() {
    const int next = PlayerProgress::NextLevel();
    // Zero and negative values become 1, and values past the last level are held at it: with 500
    // levels, a stored 501 gives 500. Callers can therefore use the result as a trail position
    // without checking it.
    return std::clamp(next <= 0 ? 1 : next, 1, MapTrail::kLevels);
}

void LevelScreen::Awake() {
    // The ad manager's back step of the map: the menu, behind the curtain.
    // It names no screen, so a map loaded over another one shares it.
    AdPackage::AdManager::SetBackStepHandler(SceneIndex::LevelMap, [] {
        PopUpAndScreenTransition::ChangeScene(std::string(kSceneNames[SceneIndex::MainMenu]),
                                              ScreenTransition::kSceneChangeDuration);
    });
    GameObject* scroll = FindDescendant(gameObject(), "MapScroll");
    GameObject* content = FindDescendant(gameObject(), "Content");
    if (!scroll || !content) {
        Log::Error("Level map: the layout has no MapScroll with a Content");
        // Leaving here keeps scrollRect null, which Start, LayOut and ScrollToLevel test before
        // they touch the map. The back step is already registered by then, so the way to the menu
        // does not depend on the layout.
        return;
    }
    scrollView = content->GetComponent<RectTransform>();
    if (!scrollView) {
        scrollView = &content->AddComponent<RectTransform>();
    }
    // Anchor and pivot both sit at the middle of the top edge, so anchoredPosition.y is the
    // distance between the tops of content and viewport. ScrollToLevel computes its offset on that
    // basis.
    scrollView->anchorMin = scrollView->anchorMax = {0.5f, 0};
    scrollView->pivot = {0.5f, 0};
    scrollView->sizeDelta = {MapTrail::kTileWidth, MapTrail::kHeight};
    scrollRect = &scroll->AddComponent<ScrollView>();
    scrollRect->content = scrollView;

    for (int i = 0; i < kTilePool; ++i) {
        GameObject& tile = GameObject::Create("Scenery", &content->transform());
        RectTransform& rect = tile.AddComponent<RectTransform>(
            Vec2{0, 0}, Vec2{MapTrail::kTileWidth, MapTrail::kTileHeight}, Vec2{}, Vec2{0, 0});
        Image& image = tile.AddComponent<Image>(kSceneryTiles[0]);
        image.raycastTarget = false;
        tile.SetActive(false);
        tiles_.push_back(&rect);
        // The two vectors run in parallel: tileShown_[i] is the scenery index held by tiles_[i],
        // and -1 means the slot is hidden and must be positioned again before it is shown.
        tileShown_.push_back(-1);
    }
    for (int i = 0; i < kButtonPool; ++i) {
        GameObject* object = Resources::Instantiate(kButtonTemplate, &content->transform());
        if (!object) {
            // A template that cannot be instantiated ends the loop, and the map runs with the
            // buttons made so far, possibly none. LayOut copes with a short pool.
            break;
        }
        auto* button = object->GetComponent<LevelButton>();
        if (!button) {
            button = &object->AddComponent<LevelButton>();
        }
        // Called directly so that the part pointers are filled before LayOut first calls SetLevel.
        // The method only looks parts up, so running it more than once changes nothing.
        button->Awake();
        object->SetActive(false);
        buttons_.push_back(button);
    }
    GameObject& avatar = GameObject::Create("Avatar", &content->transform());
    avatar_ = &avatar.AddComponent<RectTransform>(Vec2{0, 0}, Vec2{170, 190});
    avatar_->pivot = {0.5f, 1};
    Image& look = avatar.AddComponent<Image>("avatar");
    look.raycastTarget = false;
    avatarMotion_ = &avatar.AddComponent<LevelAvatar>();

    // The unlock field sets the frontier to any level: a developer's tool,
    // shown only when the build or the command line asks for it.
    if (GameObject* bar = FindDescendant(gameObject(), "UnlockBar")) {
        bar->SetActive(AdPackage::GlobalVariables::developerTools());
    }
    if (GameObject* field = FindDescendant(gameObject(), "UnlockField")) {
        inputField = &field->AddComponent<TextInput>();
        inputField->contentType = TextInput::ContentType::IntegerNumber;
        inputField->characterLimit = 4;
        inputField->placeholder = "Level";
        inputField->textComponent = PartNamed<Text>(*field, "UnlockText");
    }
}

void LevelScreen::Start() {
    BaseScreen::Start();
    SoundPlayer::Initialize();
    if (!scrollRect) {
        return;
    }
    // Scrolling stays off while the avatar walks, so the player cannot drag the destination out of
    // view. Both the branch without a walk and the end of UpdateWalk must switch it on again.
    scrollRect->SetEnabled(false);
    currentLevel_ = CurrentLevel();
    ScrollToLevel(currentLevel_);
    const int justWon = PlayerProgress::LastSelectedLevel();
    // Winning level 7 and unlocking 8 starts a walk from 7 to 8. The range test keeps a stored
    // level outside the map from reaching the trail. After the last level the capped current level
    // equals the one just won, so there is no walk.
    if (PlayerProgress::UnlockedNextLevel() && justWon >= 1 && justWon <= MapTrail::kLevels &&
        justWon != currentLevel_) {
        StartWalk(justWon, currentLevel_);
    } else {
        PlaceAvatarAt(currentLevel_);
        // avatarMotion_ needs no null check here, because Awake creates it on every path that
        // leaves scrollRect set.
        avatarMotion_->StartFloatingAnimation();
        scrollRect->SetEnabled(true);
    }
    LayOut();
    if (auto* ads = AdPackage::AdManager::Instance) {
        ads->ShowBanner();
    }
}

void LevelScreen::Update() {
    UpdateWalk();
    // Nothing tells this class that the content has moved, so the layout is checked every frame. A
    // frame without movement ends at the comparison with shownTop_ and costs little.
    LayOut();
    if (Keys::BackPressed()) {
        if (TopPopup()) {
            CloseCurrentPopup();  // Back closes the popup on top first
        } else {
            OnBackButton();
        }
    }
}

Vec2 LevelScreen::AvatarSpot(int level) {
    return RaisedAvatar(MapTrail::LevelPosition(level));
}

Vec2 LevelScreen::RaisedAvatar(Vec2 onTrail) {
    // The avatar hangs from its pin's tip: the tip stands above the button.
    return {onTrail.x, onTrail.y - kAvatarRaise + kAvatarTip};
}

Vec2 LevelScreen::WalkSpot(int from, int to, float share) {
    // Equal levels are handled first because zero stops would make the last step index -1 below.
    if (from == to) {
        return AvatarSpot(to);
    }
    // Along the drawn trail, stop by stop, eased in and out over the whole walk.
    const int stops = std::abs(to - from);
    const float along =
        Evaluate(Ease::InOutQuad, std::clamp(share, 0.0f, 1.0f)) * static_cast<float>(stops);
    // The cap matters at the very end: with share 1 and two stops, along is 2, step stays 1 and t
    // becomes 1, the end of the last stretch and not the start of one beyond it.
    const int step = std::min(static_cast<int>(along), stops - 1);
    const float t = along - static_cast<float>(step);
    // PointOnTrail runs from a level towards the next higher one, so a walk down takes the stretch
    // below and reverses t. From 5 to 3 at share 0.75, easing gives 0.875, along is 1.75, step 1
    // and t 0.75, hence PointOnTrail(3, 0.25).
    const Vec2 point = to > from ? MapTrail::PointOnTrail(from + step, t)
                                 : MapTrail::PointOnTrail(from - step - 1, 1 - t);
    return RaisedAvatar(point);
}

void LevelScreen::PlaceAvatarAt(int level) {
    avatarLevel_ = level;
    walkTime_ = -1;
    if (avatarMotion_) {
        avatarMotion_->basePosition = AvatarSpot(level);
        // Run at once so that the transform matches the new base in this frame, without waiting
        // for the avatar's own update.
        avatarMotion_->Update();
    }
}

void LevelScreen::StartWalk(int from, int to) {
    // This must come first: it resets avatarLevel_ and walkTime_, which the lines below then set
    // for the walk. AvatarLevel therefore reports the destination from the start of the walk.
    PlaceAvatarAt(from);
    walkFrom_ = from;
    avatarLevel_ = to;
    walkTime_ = 0;
}

void LevelScreen::UpdateWalk() {
    if (walkTime_ < 0 || !avatarMotion_) {
        return;
    }
    walkTime_ += GameTime::deltaTime();
    // The avatar stands still for the first 0.5 seconds. At walkTime_ 0.9 it has moved for 0.4 of
    // the 0.8 seconds, a share of 0.5, and at 1.3 it arrives.
    const float moving = walkTime_ - kWalkDelay;
    if (moving <= 0) {
        return;
    }
    const float share = std::min(1.0f, moving / kWalkDuration);
    avatarMotion_->basePosition = WalkSpot(walkFrom_, avatarLevel_, share);
    if (share >= 1) {
        walkTime_ = -1;
        SoundPlayer::PlaySoundFx("UnlockLevelSound");
        avatarMotion_->StartFloatingAnimation();
        if (scrollRect) {
            scrollRect->SetEnabled(true);
        }
    }
}

void LevelScreen::ScrollToLevel(int level) {
    if (!scrollRect || !scrollView) {
        return;
    }
    auto* viewport = scrollRect->gameObject().GetComponent<RectTransform>();
    const float viewHeight = viewport ? viewport->ScreenRect().height : 1920;
    // The scale has to be up to date before it is read below, since level positions are in
    // unscaled content pixels while the offset is in viewport units.
    FitContentToWidth();
    const float scale = scrollView->transform().localScale.y;
    const float y = MapTrail::LevelPosition(level).y * scale;
    // The content hangs from the viewport's top: 0 shows the map's top, the
    // most negative value its bottom.
    const float lowest = std::min(0.0f, viewHeight - MapTrail::kHeight * scale);
    // In a view 1920 high at scale 1, a level at y 5000 gives 960 - 5000 = -4040, which centres it
    // if the map reaches far enough down. A level at y 300 gives 660 and is held at 0. The min
    // above keeps the lower bound from exceeding 0, as std::clamp requires.
    scrollView->anchoredPosition.y = std::clamp(viewHeight / 2 - y, lowest, 0.0f);
    scrollRect->StopMovement();
}

void LevelScreen::FitContentToWidth() {
    // Both pointers are used unchecked, so callers must have tested scrollRect and scrollView
    // first, as ScrollToLevel and LayOut do.
    auto* viewport = scrollRect->gameObject().GetComponent<RectTransform>();
    const float width = viewport ? viewport->ScreenRect().width : MapTrail::kTileWidth;
    // The scenery is drawn for a phone's width; a wider screen (a tablet)
    // shows it larger, so that it still reaches both sides.
    const float scale = std::max(1.0f, width / MapTrail::kTileWidth);
    Vec3& now = scrollView->transform().localScale;
    if (now.x != scale || now.y != scale) {
        now = {scale, scale, 1};
    }
}

void LevelScreen::LayOut() {
    if (!scrollRect || !scrollView) {
        return;
    }
    FitContentToWidth();
    auto* viewport = scrollRect->gameObject().GetComponent<RectTransform>();
    const Rect view = viewport ? viewport->ScreenRect() : Rect{0, 0, 1080, 1920};
    const Rect area = scrollView->ScreenRect();
    const float scale = area.height > 0 ? area.height / MapTrail::kHeight : 1;
    // The visible band of the content, in content pixels.
    const float top = (view.y - area.y) / scale;
    if (top == shownTop_) {
        return;
    }
    shownTop_ = top;
    const float bottom = top + view.height / scale;

    // Scenery: the tiles that overlap the band.
    std::vector<int> wantedTiles;
    for (int t = 0; t < MapTrail::kSceneryTiles; ++t) {
        const float tileTop = MapTrail::TileTop(t);
        if (tileTop < bottom && tileTop + MapTrail::kTileHeight > top) {
            wantedTiles.push_back(t);
        }
    }
    for (size_t i = 0; i < tiles_.size(); ++i) {
        // Slots are filled in order, so when the first visible tile scrolls away the others move
        // down one slot and are repositioned. Tiles wanted beyond the pool's size are not shown.
        const int tile = i < wantedTiles.size() ? wantedTiles[i] : -1;
        GameObject& object = tiles_[i]->gameObject();
        if (tile < 0) {
            object.SetActive(false);
            tileShown_[i] = -1;
            continue;
        }
        if (tileShown_[i] != tile) {
            tileShown_[i] = tile;
            tiles_[i]->anchoredPosition = {0, MapTrail::TileTop(tile)};
            if (auto* image = object.GetComponent<Image>()) {
                image->sprite = kSceneryTiles[static_cast<size_t>(tile) % kSceneryTiles.size()];
            }
        }
        object.SetActive(true);
    }

    // Buttons: the levels in the band and its margin. Levels rise up the
    // map, so they form one run, from the band's bottom to its top.
    std::vector<int> wanted;
    for (int level = 1; level <= MapTrail::kLevels; ++level) {
        const float y = MapTrail::LevelPosition(level).y;
        if (y > bottom + kViewMargin) {
            // Counting starts at level 1, at the bottom of the map, so levels still below the band
            // are skipped and the first one above it ends the search. With a band from 1000 to
            // 2920 and the margin of 240, y from 760 to 3160 qualifies.
            continue;
        }
        if (y < top - kViewMargin) {
            break;
        }
        wanted.push_back(level);
    }
    // Keep the buttons that still show a wanted level, hand the others out.
    std::vector<bool> taken(wanted.size(), false);
    std::vector<LevelButton*> free;
    for (LevelButton* button : buttons_) {
        const auto it = std::find(wanted.begin(), wanted.end(), button->NumLevel);
        // A hidden button still carries its last NumLevel, so a match counts only while the button
        // is active. Buttons that are kept are not set up again, which is why RefreshMap has to
        // update them itself.
        if (button->gameObject().activeSelf() && it != wanted.end()) {
            taken[static_cast<size_t>(it - wanted.begin())] = true;
        } else {
            button->gameObject().SetActive(false);
            free.push_back(button);
        }
    }
    // If the pool runs out, the remaining levels, the highest ones still without a button, stay
    // empty until a later layout frees one.
    for (size_t i = 0; i < wanted.size() && !free.empty(); ++i) {
        if (taken[i]) {
            continue;
        }
        LevelButton* button = free.back();
        free.pop_back();
        const Vec2 at = MapTrail::LevelPosition(wanted[i]);
        if (auto* rect = button->gameObject().GetComponent<RectTransform>()) {
            rect->anchorMin = rect->anchorMax = {0, 0};
            rect->anchoredPosition = at;
        }
        button->SetLevel(wanted[i], currentLevel_);
        button->gameObject().SetActive(true);
    }
    if (avatar_) {
        avatar_->transform().SetAsLastSibling();
    }
}

std::vector<LevelScreen::ButtonState> LevelScreen::ShownButtons() const {
    std::vector<ButtonState> shown;
    for (const LevelButton* button : buttons_) {
        if (button->gameObject().activeSelf()) {
            shown.push_back({button->NumLevel, button->State(), button->LitStars()});
        }
    }
    // Pool order says nothing about level order once buttons have been reused, so the list is
    // sorted before it is returned.
    std::sort(shown.begin(), shown.end(),
              [](const ButtonState& a, const ButtonState& b) { return a.level < b.level; });
    return shown;
}

void LevelScreen::RefreshMap() {
    currentLevel_ = CurrentLevel();
    for (LevelButton* button : buttons_) {
        if (button->gameObject().activeSelf()) {
            button->SetLevel(button->NumLevel, currentLevel_);
        }
    }
    ScrollToLevel(currentLevel_);
    // Placing the avatar also cancels a walk in progress. UpdateWalk would then never reach its
    // end, so bobbing and scrolling are switched on here instead.
    PlaceAvatarAt(currentLevel_);
    if (avatarMotion_) {
        avatarMotion_->StartFloatingAnimation();
    }
    if (scrollRect) {
        scrollRect->SetEnabled(true);
    }
    // LayOut returns early when the position equals shownTop_, so the remembered value is dropped
    // to have the pools checked again even if the scroll offset did not change.
    shownTop_ = -1;
    LayOut();
}

void LevelScreen::OnLevelButton(int level) {
    // Lives are checked before the level number, so with none left the player gets the offer to
    // buy lives whichever level was pressed.
    if (LivesSystem::Shared().Lives(CurrentGameConfiguration()) <= 0) {
        OpenPopup<BuyLivesPopup>(BuyLivesPopup::kPath);
        return;
    }
    if (level > MapTrail::kLevels) {
        OpenPopup<AlertPopup>("Popups/AlertPopup", [](AlertPopup& alert) {
            alert.SetText(Strings::Get(GameplayConstants::NoSuchLevelTextKey));
        });
        return;
    }
    GoIntoLevel(level);
}

void LevelScreen::OnUnlockBtn() {
    if (!inputField || !AdPackage::GlobalVariables::developerTools()) {
        return;
    }
    const std::string& text = inputField->text;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number of at least 1: "12" passes, while "12a" stops before the
    // end, and an empty field, "0" and "-5" fail too. Large numbers are stored as typed, and
    // CurrentLevel caps them when the map reads them back.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || value < 1) {
        Log::Info(fmt::format("Unlock: \"{}\" is not a level number", text));
        return;
    }
    PlayerProgress::SetLastSelectedLevel(value);
    PlayerProgress::SetNextLevel(value);
    RefreshMap();
}

void LevelScreen::OnBackButton() {
    // Back to the menu once the interstitial the back step asks for has had
    // its turn; without the ad manager at once.
    AdPackage::AdManager* ads = AdPackage::AdManager::Instance;
    if (!ads) {
        // Uses the same scene index under which Awake registers the step.
        BackSteps::Run(SceneIndex::LevelMap);
        return;
    }
    AdPackage::GlobalVariables::isBackButtonClicked = true;
    ads->ShowInterstitial();
}

void LevelScreen::OnSettingsButton() {
    if (!IsPopupOpen(*this, "SettingsPopup")) {
        OpenPopup<SettingsPopup>(SettingsPopup::kPath, [this](SettingsPopup& settings) {
            // The callback holds a plain pointer to this screen, so the popup must not call it
            // after the screen is destroyed. A reset changes the stored progress, and the refresh
            // brings the buttons and avatar in line with it.
            settings.onProgressReset = [this] { RefreshMap(); };
        });
    }
}

void BuildLevelMapScene() {
    GameObject& sound = GameObject::Create("SoundSystem");
    sound.AddComponent<SoundSystem>();
    GameObject& lives = GameObject::Create("FreeLives");
    // The lives checker exists before the screen is built, because BuyLivesWidget looks for it
    // once, in Start, and shows no countdown without it. The coin configuration is likewise set
    // first.
    lives.AddComponent<CheckForFreeLives>(CurrentGameConfiguration());
    CoinsSystem::Shared().GameConfig = CurrentGameConfiguration();
    BuildScreenOnCanvas(LevelScreen::kTemplate, "LevelScreen");
}

void RegisterLevelMapClasses() {
    // Handlers are registered under strings, so renaming a method does not change the name it is
    // bound by. A handler name used by a layout must match one of these.
    PopupTemplates::RegisterClass<LevelScreen>(
        "LevelScreen", {{"OnUnlockBtn", &LevelScreen::OnUnlockBtn},
                        {"OnBackButton", &LevelScreen::OnBackButton},
                        {"OnSettingsButton", &LevelScreen::OnSettingsButton}});
    PopupTemplates::RegisterClass<LevelButton>(
        "LevelButton", {{"OnButtonPressed", &LevelButton::OnButtonPressed}});
}

}  // namespace tb
