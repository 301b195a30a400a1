#pragma once

namespace tb {

class BaseScreen;
class GameScreen;

// What the in-game popups share: the game screen they were opened on, the
// board's input, and the interstitial request of their buttons.

// The screen as a game screen, or null for any other screen (a preview).
GameScreen* AsGameScreen(BaseScreen* screen);

// The board takes no chain until unlocked.
void LockBoardInput();
// Unlocks the board's input when the board is at rest and no powerup is
// armed. A popup that opened during a fall, an explosion or an armed powerup
// leaves the lock to whatever set it, which lifts it itself: unlocking early
// would let a chain start on moving pieces or beside the powerup's tap.
void UnlockBoardInputWhenSettled();

// Asks the ad manager for an interstitial; with none running (tests, a run
// whose services never started) the attempt is over at once and a pending
// back step is taken now, so no button that waits for it is left hanging.
void ShowInterstitialThenBackStep();

}  // namespace tb
