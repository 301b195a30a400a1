#pragma once

#include "board/EndGameAward.h"
#include "board/EndGameAwardSequence.h"
#include "platform/routines/Routine.h"

namespace tb {

class EndGamePopup;
class ILevelScreen;
class LevelSession;
class LosePopup;
class OutOfMovesPopup;
class WinPopup;

// What follows the decided level, on the game screen: the end-game award
// (the moves left turn into boosters that explode one by one), the win popup
// with its stars and best score, the offer of more moves or time, the lose
// popup, and their end actions (close to the map, replay, next level).
class LevelEndFlow : private EndGameAwardSequence::Host {
  public:
    // The award waits this long after its popup opens, then places its boosters within
    // EndGameAward::kPlacingTime, so that the outro stays short however many moves are left.
    static constexpr float kAwardStartDelay = EndGameAward::kStartDelay;

    explicit LevelEndFlow(ILevelScreen& screen) : screen(screen), award(*this) {}

    // The session decided a win (already recorded): the award first when it earned one.
    void OnLevelWon(bool award);
    // The session decided a loss: the offer of more moves or time.
    void OnLevelLost();
    // Sets off the next award booster, or ends the award and shows the win.
    void AdvanceEndGameSequence();
    // A tap during the award or the win popup's stars finishes them.
    void OnPointerDown();

    // The end actions of the win and lose popups.
    void CloseEndGamePopup(EndGamePopup& popup);
    void ReplayFromEndGamePopup(EndGamePopup& popup);
    void NextLevel(EndGamePopup& popup);
    void OpenLosePopup();

  private:
    LevelSession& Session();
    void OnWinPopupOpened(WinPopup& popup);
    void OnOutOfMovesPopupOpened(OutOfMovesPopup& popup);
    void OnLosePopupOpened(LosePopup& popup);
    void FillEndGamePopup(EndGamePopup& popup);
    // The win popup's buttons: close (0), replay (1), next (2).
    void OnWinPopupButton(WinPopup& popup, int decision);
    void WinPopupAction(WinPopup& popup, int decision);
    void GiveUp(OutOfMovesPopup& popup);
    // The lose popup's close (0) and replay (1).
    void LoseDecision(LosePopup& popup, int decision);
    void MoveBottomBarHome();

    // The award's steps on this screen: its popup, its sounds, the win popup after it.
    void OnAwardShown() override;
    int MovesLeft() const override;
    void OnAwardBoosterPlaced() override;
    void OnAwardOver() override;

    static Routine OpenWinPopupAsync(LevelEndFlow* flow);
    static Routine OpenOutOfMovesPopupAsync(LevelEndFlow* flow);
    static Routine OpenLosePopupAsync(LevelEndFlow* flow);

    ILevelScreen& screen;
    EndGameAwardSequence award;
};

}  // namespace tb
