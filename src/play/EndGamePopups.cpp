/*
 * Drives the popups that end a level: the win popup with its star reveal, the goal results, the
 * offer of more moves or time, and an award that closes itself. The Awake methods find the parts
 * by object name and the setters fill them in, so Awake has to come first; missing parts are
 * skipped. In the win popup a timed routine and a click share one counter of stars shown. The
 * registration at the end ties class and action names to the code.
 */
#include "play/EndGamePopups.h"

#include "platform/strings/Strings.h"

#include <fmt/format.h>

#include "model/NumberFormat.h"
#include "platform/core/Resources.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/PopupTemplates.h"
#include "shell/ScreenTransition.h"
#include "sound/SoundPlayer.h"

namespace tb {
namespace {

void SetText(Text* text, const std::string& value) {
    if (text) {
        text->text = value;
    }
}

void SetShown(GameObject* object, bool shown) {
    if (object) {
        object->SetActive(shown);
    }
}

}  // namespace

void EndGameGoalItem::Awake() {
    tileImage = PartNamed<Image>(gameObject(), "TileImage");
    tickImage = PartNamed<Image>(gameObject(), "Tick");
    crossImage = PartNamed<Image>(gameObject(), "Cross");
}

// Tick and cross are opposites, so one of them shows. Parts not found yet are skipped, which is
// why Awake has to run before this.
void EndGameGoalItem::Initialize(const std::string& sprite, bool completed) {
    if (tileImage) {
        tileImage->sprite = sprite;
    }
    if (tickImage) {
        tickImage->gameObject().SetActive(completed);
    }
    if (crossImage) {
        crossImage->gameObject().SetActive(!completed);
    }
}

void EndGamePopup::Awake() {
    Popup::Awake();
    scoreText = PartNamed<Text>(gameObject(), "ScoreText");
    goalGroup = FindDescendant(gameObject(), "GoalGroup");
    // Close leads back to the level map; next fades into the game scene.
    if (!gameObject().GetComponent<ScreenTransition>()) {
        gameObject().AddComponent<ScreenTransition>().Scene = kCloseScene;
    }
}

void EndGamePopup::SetScore(int score) {
    SetText(scoreText, FormatThousands(score));
}

// Adds one item per goal to whatever the group already holds, so call it once per popup.
void EndGamePopup::SetGoalResults(const std::vector<GoalResult>& goals) {
    if (!goalGroup) {
        return;
    }
    const float count = static_cast<float>(goals.size());
    for (size_t i = 0; i < goals.size(); ++i) {
        const GoalResult& goal = goals[i];
        GameObject* item = Resources::Instantiate(kGoalItemTemplate, &goalGroup->transform());
        // Side by side, centred in the group.
        if (auto* rect = item ? item->GetComponent<RectTransform>() : nullptr) {
            // Offsets are counted from the middle of the row: three goals sit at -1, 0 and 1
            // spacings, two at -0.5 and 0.5.
            rect->anchoredPosition.x = (static_cast<float>(i) - (count - 1) / 2) * kGoalItemSpacing;
        }
        if (auto* summary = item ? item->GetComponent<EndGameGoalItem>() : nullptr) {
            summary->Awake();  // its parts, before its own hooks run
            summary->Initialize(goal.sprite, goal.completed);
        }
    }
}

void WinPopup::Awake() {
    EndGamePopup::Awake();
    for (int i = 0; i < 3; ++i) {
        // Objects are numbered from 1 and the arrays from 0, so stars[0] is "Star1".
        stars[i] = PartNamed<Image>(gameObject(), fmt::format("Star{}", i + 1));
        starParticles[i] = FindDescendant(gameObject(), fmt::format("Star{}Sparkles", i + 1));
    }
}

// Shrinks the stars to nothing before the routine reveals them one by one. Sprites are left alone,
// so a result set earlier through SetStars is kept.
void WinPopup::Start() {
    EndGamePopup::Start();
    starsShown = 0;
    for (int i = 0; i < 3; ++i) {
        if (stars[i]) {
            stars[i]->transform().localScale = {0, 0, 1};
        }
        SetShown(starParticles[i], false);
    }
    StartRoutine(RevealStars(this), "RevealStars");
}

// The sprite itself records whether a star was earned, so SetStars has to run before the reveal
// reaches a star that was not.
bool WinPopup::Lit(int i) const {
    return stars[i] && stars[i]->sprite != disabledStarSprite;
}

// An unearned star appears too, but without sparkles and sound. With no animator to play "Pop",
// the star goes straight to full size.
void WinPopup::RevealStar(int i) {
    if (!stars[i]) {
        return;
    }
    if (auto* starAnimator = stars[i]->gameObject().GetComponent<Animator>()) {
        starAnimator->SetTrigger("Pop");
    } else {
        stars[i]->transform().localScale = {1, 1, 1};
    }
    if (Lit(i)) {
        SetShown(starParticles[i], true);
        SoundPlayer::PlaySoundFx("Star");
    }
}

// Continues from the shared counter, so stars already revealed are not played again and a click
// after the third does nothing.
void WinPopup::FinishStars() {
    for (; starsShown < 3; ++starsShown) {
        RevealStar(starsShown);
    }
}

void WinPopup::OnPointerClick(const PointerEventData& event) {
    (void)event;
    FinishStars();
}

Routine WinPopup::RevealStars(WinPopup* popup) {
    while (popup->starsShown < 3) {
        co_await Wait(kStarInterval);
        // Checked again because a click during the wait may have shown the remaining stars;
        // without it the index could be 3, past the last star.
        if (popup->starsShown < 3) {
            popup->RevealStar(popup->starsShown++);
        }
    }
}

// Greys out the stars from index n on: with 1, the first stays lit and the other two are disabled.
// Three needs no change, and values outside 0 to 2 leave the stars as they are.
void WinPopup::SetStars(int n) {
    if (n < 0 || n > 2) {
        return;
    }
    for (int i = n; i < 3; ++i) {
        if (stars[i]) {
            stars[i]->sprite = disabledStarSprite;
        }
        SetShown(starParticles[i], false);
    }
}

void OutOfMovesPopup::Awake() {
    Popup::Awake();
    numMovesText = PartNamed<Text>(gameObject(), "AmountText");
    questionText = PartNamed<Text>(gameObject(), "QuestionText");
    priceMovesText = PartNamed<Text>(gameObject(), "PriceText");
    priceBorderMovesText = PartNamed<Text>(gameObject(), "PriceBorderText");
    moves = FindDescendant(gameObject(), "Moves");
    times = FindDescendant(gameObject(), "Times");
    movesTitleName = FindDescendant(gameObject(), "MovesTitle");
    TimesTitleName = FindDescendant(gameObject(), "TimesTitle");
}

// The level kind selects one pair of objects and hides the other, and picks the wording of the
// question. An amount of 5 is shown as "+ 5".
void OutOfMovesPopup::ShowOffer(bool timeLevel, int amount, int price) {
    SetShown(moves, !timeLevel);
    SetShown(movesTitleName, !timeLevel);
    SetShown(times, timeLevel);
    SetShown(TimesTitleName, timeLevel);
    SetText(questionText, Strings::Format(timeLevel ? "out_of_moves.question.seconds"
                                                    : "out_of_moves.question.moves",
                                          amount));
    SetText(numMovesText, fmt::format("+ {}", amount));
    SetText(priceMovesText, FormatThousands(price));
    if (priceMovesText) {
        // Copied from the price label so that both show the same text.
        SetText(priceBorderMovesText, priceMovesText->text);
    }
}

void EndGameAwardPopup::Start() {
    Popup::Start();
    StartRoutine(AutoClose(this), "AutoClose");
}

// Waits once and then closes the popup without any input from the player.
Routine EndGameAwardPopup::AutoClose(EndGameAwardPopup* popup) {
    co_await Wait(kAutoCloseDelay);
    popup->Close();
}

// Has to run before templates naming these classes are built. The strings are the names that
// templates use, so they must stay the same even if a method is renamed.
void RegisterEndGamePopupClasses() {
    PopupTemplates::RegisterClass<EndGameGoalItem>("EndGameGoalItem");
    PopupTemplates::RegisterPopupClass<WinPopup>(
        "WinPopup", {{"OnCloseButtonPressedWinPopUp", &WinPopup::OnCloseButtonPressedWinPopUp},
                     {"OnReplayButtonPressedWinPopup", &WinPopup::OnReplayButtonPressedWinPopup},
                     {"OnNextButtonPressed", &WinPopup::OnNextButtonPressed}});
    PopupTemplates::RegisterPopupClass<LosePopup>(
        "LosePopup",
        {{"OnCloseButtonPressedLosePopup", &LosePopup::OnCloseButtonPressedLosePopup},
         {"OnReplayButtonPressedLosePopup", &LosePopup::OnReplayButtonPressedLosePopup}});
    PopupTemplates::RegisterPopupClass<OutOfMovesPopup>(
        "OutOfMovesPopup", {{"OnBuyButtonPressed", &OutOfMovesPopup::OnBuyButtonPressed},
                            {"OnQuitButtonPressed", &OutOfMovesPopup::OnQuitButtonPressed}});
    PopupTemplates::RegisterPopupClass<EndGameAwardPopup>("EndGameAwardPopup");
}

}  // namespace tb
