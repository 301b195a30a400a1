#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"

namespace tb {

class GameObject;
class Image;
class Text;

// The game screen's widgets as laid out by the "Screens/GameWidgets"
// template: the top bar ("LevelText", the limit banner with "LimitTitle"
// and "LimitText", "PauseButton"), the goals widget ("GoalsWidget", one
// "Items/GoalWidget" per goal), the score bar ("ScoreText", "ScoreFill",
// "StarMark1".."StarMark3") and the powerup strip ("CrusherButton",
// "BombButton", "SwapButton", "ColorBombButton", each with a count badge
// "<Name>Amount" and a buy-more badge "<Name>More"). It only shows what it
// is told; counting and filling are done by the widgets of the level. A
// notice banner ("ShuffleBanner") shows over the board when asked.
class GameWidgetsLayout : public Behaviour {
  public:
    static constexpr const char* kGoalTemplate = "Items/GoalWidget";
    // Powerup buttons in PowerupType order.
    static constexpr const char* kPowerupButtons[4] = {"CrusherButton", "BombButton", "SwapButton",
                                                       "ColorBombButton"};

    ButtonClickedEvent onPauseButton;
    ButtonClickedEvent onPowerupButton[4];

    void Awake() override;
    void Start() override;
    // Keeps the board framed in BoardArea (the window, the banner's room
    // and the widgets' sizes may change while the level is played).
    void Update() override;

    // The screen between the top bar and the powerup strip, less a margin:
    // where the board is drawn, whole, as large as it fits.
    Rect BoardArea() const;

    void SetLevelText(const std::string& text);
    // The banner's title ("Moves" or "Time") and its value.
    void SetLimit(bool timeLevel, const std::string& value);
    // The score, and the bar's share towards the three-star score (0..1).
    void SetScore(int score, float fill);
    // Where the star marks sit along the bar, as shares of it (0..1).
    void SetStarMarks(float star1, float star2);
    // Lighting a star pops it ("Achieved").
    void SetStarLit(int star, bool lit);  // star 1..3
    // The mascot next to the score cheers ("Happy").
    void CheerMascot();
    // A goal widget at the end of the goals row; returns its object.
    GameObject* AddGoal(const std::string& sprite, int amount);
    void SetGoalAmount(int index, int amount);
    // Hides the amount and shows the tick.
    void SetGoalDone(int index, bool done);
    // Units owned of a powerup (PowerupType value); 0 or less shows the buy-more badge.
    void SetPowerupCount(int type, int count);
    // A short notice over the board ("ShuffleBanner" with "BannerText").
    void ShowBanner(const std::string& text);
    void HideBanner();
    // A notice just above the powerup strip ("PowerupNotice" with
    // "PowerupNoticeImage" and "PowerupNoticeText") for `seconds`; it takes
    // no touch, so the board stays the player's while it shows.
    void ShowPowerupNotice(const std::string& sprite, const std::string& text, float seconds);
    bool PowerupNoticeShown() const;

    void OnPauseButtonPressed() { onPauseButton.Invoke(); }
    void OnCrusherButtonPressed() { onPowerupButton[0].Invoke(); }
    void OnBombButtonPressed() { onPowerupButton[1].Invoke(); }
    void OnSwapButtonPressed() { onPowerupButton[2].Invoke(); }
    void OnColorBombButtonPressed() { onPowerupButton[3].Invoke(); }

    const std::vector<GameObject*>& Goals() const { return goals; }

  private:
    // Frames the board in BoardArea; false when there is none yet.
    bool FrameBoard();
    // Frames the board again in every frame's routine step when something
    // zoomed the camera since Update framed it (see Start).
    static Routine KeepFramedAfterSystems(GameWidgetsLayout* layout);
    static Routine HidePowerupNoticeLater(GameWidgetsLayout* layout, float seconds);
    void PlacePowerupNotice(GameObject& notice) const;
    Text* TextNamed(const std::string& name) const;
    Image* ImageNamed(const std::string& name) const;
    GameObject* Named(const std::string& name) const;

    std::vector<GameObject*> goals;
    // The camera as the board was last framed (zoom 0: not framed yet).
    float framedSize = 0;
    Vec3 framedPosition;
    // The limit label's authored size (a move count); a clock is drawn smaller.
    float limitFontSize = 0;
    static constexpr float kTimeFontShare = 0.6f;
    // Room kept between the board and the widgets and the screen's sides.
    static constexpr float kBoardMargin = 18;
    // The powerup notice's heights (reference pixels, y down, from its anchor):
    // just above the strip, or over the strip's top edge.
    static constexpr float kNoticeAboveStripY = -280;
    static constexpr float kNoticeOverStripY = -180;
    static constexpr float kNoticeOverlapAllowed = 24;
};

void RegisterGameWidgetsClasses();

}  // namespace tb
