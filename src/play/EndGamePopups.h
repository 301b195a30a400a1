#pragma once

#include <string>
#include <vector>

#include "platform/routines/Routine.h"
#include "platform/ui/UiEvents.h"
#include "shell/Popup.h"

namespace tb {

class Image;
class Text;

// One goal of the end-of-level summary: the goal's picture with a tick when
// it was reached and a cross when it was not.
class EndGameGoalItem : public Behaviour {
  public:
    Image* tileImage = nullptr;
    Image* tickImage = nullptr;
    Image* crossImage = nullptr;

    void Awake() override;
    void Initialize(const std::string& sprite, bool completed);
};

// The look shared by the win and lose popups: the score ("ScoreText") and the
// goal summary, one "Items/EndGameGoalItem" per goal under "GoalGroup".
// Button handlers raise the matching events; the game screen listens to
// them (the end actions themselves belong to the level being played). The
// popup carries a ScreenTransition naming where close goes.
class EndGamePopup : public Popup {
  public:
    static constexpr const char* kGoalItemTemplate = "Items/EndGameGoalItem";
    static constexpr float kGoalItemSpacing = 190;
    // The scene the close action goes to (the popup's ScreenTransition names it).
    static constexpr const char* kCloseScene = "LevelMap";

    Text* scoreText = nullptr;
    GameObject* goalGroup = nullptr;
    ButtonClickedEvent onCloseButton;
    ButtonClickedEvent onReplayButton;

    void Awake() override;
    void SetScore(int score);
    // One summary item per goal, in order: its picture and whether it was reached.
    struct GoalResult {
        std::string sprite;
        bool completed = false;
    };
    void SetGoalResults(const std::vector<GoalResult>& goals);
};

// Stars "Star1".."Star3" lit as authored; SetStars(n) unlights those above n
// (n = 0, 1 or 2) and hides their sparkles.
class WinPopup : public EndGamePopup, public IPointerClickHandler {
  public:
    static constexpr const char* kDisabledStarSprite = "star_empty";

    Image* stars[3] = {};
    GameObject* starParticles[3] = {};
    std::string disabledStarSprite = kDisabledStarSprite;
    ButtonClickedEvent onNextButton;

    // Seconds between the stars as they appear, the first after the popup's own entrance.
    static constexpr float kStarInterval = 0.35f;

    void Awake() override;
    // Raises OnOpen, then shows the stars one by one, a sound for each lit one.
    void Start() override;
    void SetStars(int n);
    // Every star in place at once; a tap on the popup outside its buttons does it.
    void FinishStars();
    void OnPointerClick(const PointerEventData& event) override;
    void OnCloseButtonPressedWinPopUp() { onCloseButton.Invoke(); }
    void OnReplayButtonPressedWinPopup() { onReplayButton.Invoke(); }
    void OnNextButtonPressed() { onNextButton.Invoke(); }

  private:
    static Routine RevealStars(WinPopup* popup);
    void RevealStar(int i);
    bool Lit(int i) const;

    int starsShown = 3;
};

class LosePopup : public EndGamePopup {
  public:
    void OnCloseButtonPressedLosePopup() { onCloseButton.Invoke(); }
    void OnReplayButtonPressedLosePopup() { onReplayButton.Invoke(); }
};

// The offer of more moves (or seconds) for coins: "QuestionText", the amount
// ("AmountText"), the price twice ("PriceText" and its outline copy
// "PriceBorderText"), "BuyButton" and "QuitButton". The move and time
// artwork ("Moves", "Times") and titles ("MovesTitle", "TimesTitle") show
// one of each.
class OutOfMovesPopup : public Popup {
  public:
    Text* numMovesText = nullptr;
    Text* questionText = nullptr;
    Text* priceMovesText = nullptr;
    Text* priceBorderMovesText = nullptr;
    GameObject* moves = nullptr;
    GameObject* times = nullptr;
    GameObject* movesTitleName = nullptr;
    GameObject* TimesTitleName = nullptr;
    ButtonClickedEvent onBuyButton;
    ButtonClickedEvent onQuitButton;

    void Awake() override;
    // Shows the offer for a time level (seconds) or a move level.
    void ShowOffer(bool timeLevel, int amount, int price);
    void OnBuyButtonPressed() { onBuyButton.Invoke(); }
    void OnQuitButtonPressed() { onQuitButton.Invoke(); }
};

// A short notice while the moves left turn into boosters; closes itself
// 1.5 s after it opens.
class EndGameAwardPopup : public Popup {
  public:
    static constexpr float kAutoCloseDelay = 1.5f;
    void Start() override;

  private:
    static Routine AutoClose(EndGameAwardPopup* popup);
};

void RegisterEndGamePopupClasses();

}  // namespace tb
