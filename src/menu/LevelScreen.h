#pragma once

#include <array>
#include <string>
#include <vector>

#include "model/GameplayConstants.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "shell/BaseScreen.h"

namespace tb {

class AnimatedButton;
class Image;
class RectTransform;
class ScrollView;
class Text;
class TextInput;

// One level's button on the map. The map keeps a small pool of them and
// hands each the level it shows while it is near the viewport (SetLevel).
// Current: the pink number, no stars. Played: the blue number and the
// stored stars lit. Locked: the lock, no number and no stars, and presses
// do nothing.
class LevelButton : public Behaviour {
  public:
    int NumLevel = 0;
    std::string currentButtonSprite = "level_node_current";
    std::string playedButtonSprite = "level_node_played";
    std::string lockedButtonSprite = "level_node_locked";
    std::string yellowStarSprite = "star_filled";
    std::string emptyStarSprite = "star_empty";
    Image* buttonImage = nullptr;
    Text* numLevelText = nullptr;
    Text* numLevelTextBlue = nullptr;
    Text* numLevelTextPink = nullptr;
    std::array<Image*, 3> stars{};
    AnimatedButton* button = nullptr;

    void Awake() override;
    // Shows level `level` as played, current or locked, given the current level.
    void SetLevel(int level, int currentLevel);
    // "played", "current" or "locked", as shown; the stars lit.
    std::string State() const;
    int LitStars() const;
    void OnButtonPressed();
};

// The marker above the current level; it bobs gently once it stands still,
// a few times, and comes to rest on its level (a map left alone draws
// nothing); a touch of the screen sets it bobbing again.
class LevelAvatar : public Behaviour {
  public:
    static constexpr float kBob = 10;  // reference pixels up and down
    // Bobs (up and down, about 3 s each) before it rests.
    static constexpr int kBobsBeforeRest = 2;
    bool floating = false;
    float runningTime = 0;
    // Where it stands (content pixels); the bob is added while floating.
    Vec2 basePosition;
    void StartFloatingAnimation() { floating = true; }
    void Update() override;
};

// The level map: a scrolling column of 500 level buttons along an authored
// trail over drawn scenery, the avatar on the current level (walking there
// from the level just won), the lives and coins widgets, the settings
// button and a field to unlock a level by number.
//
// Only what is in or near the viewport exists as drawn objects: a pool of
// scenery tiles and a pool of buttons are handed the tiles and levels that
// come into view as the map scrolls, so the map costs the same whatever its
// length. Scrolling is off until the avatar stands on the current level.
class LevelScreen : public BaseScreen {
  public:
    static constexpr const char* kTemplate = "Screens/LevelMap";
    static constexpr int kLevels = GameplayConstants::AlertNumberOfLevel;
    static constexpr int kButtonPool = 18;
    static constexpr int kTilePool = 3;
    // Content pixels around the viewport whose buttons are kept ready.
    static constexpr float kViewMargin = 240;
    // The avatar stands this far above its button's centre.
    static constexpr float kAvatarRaise = 150;
    static constexpr float kAvatarTip = 95;
    static constexpr float kWalkDelay = 0.5f;
    static constexpr float kWalkDuration = 0.8f;

    ScrollView* scrollRect = nullptr;
    RectTransform* scrollView = nullptr;  // the scrolled content
    TextInput* inputField = nullptr;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnUnlockBtn();
    void OnBackButton();
    void OnSettingsButton();
    // A level button was pressed.
    void OnLevelButton(int level);

    // Reads the stored progress again: buttons, and the avatar on the current level.
    void RefreshMap();
    // Scrolls so that level n is in the middle of the viewport (clamped to the map).
    void ScrollToLevel(int level);

    // The current level: next_level, 0 read as 1, capped at 500.
    static int CurrentLevel();
    // The buttons that exist now, lowest level first (driver and tests):
    // state "played", "current" or "locked", and the stars lit.
    struct ButtonState {
        int level = 0;
        std::string state;
        int stars = 0;
    };
    std::vector<ButtonState> ShownButtons() const;
    bool AvatarWalking() const { return walkTime_ >= 0; }
    // Where the walking avatar stands a share (0..1) of the way from one
    // level to another: on the trail, eased in and out.
    static Vec2 WalkSpot(int from, int to, float share);
    // Where the avatar stands on a level (content pixels, before its bob).
    static Vec2 AvatarSpot(int level);
    int AvatarLevel() const { return avatarLevel_; }

  private:
    void LayOut();
    // Scales the map's content so that it covers the viewport's width.
    void FitContentToWidth();
    void PlaceAvatarAt(int level);
    void StartWalk(int from, int to);
    void UpdateWalk();
    static Vec2 RaisedAvatar(Vec2 onTrail);

    std::vector<RectTransform*> tiles_;
    std::vector<int> tileShown_;
    std::vector<LevelButton*> buttons_;
    RectTransform* avatar_ = nullptr;
    LevelAvatar* avatarMotion_ = nullptr;
    int currentLevel_ = 1;
    int avatarLevel_ = 1;
    int walkFrom_ = 0;
    float walkTime_ = -1;  // seconds since the walk was set going; -1 when not walking
    float shownTop_ = -1;  // the content position last laid out
};

// Builds the level map scene.
void BuildLevelMapScene();

void RegisterLevelMapClasses();

}  // namespace tb
