#pragma once

namespace tb {

class BaseScreen;
class GameObject;
class GameWidgetsLayout;
class LevelPurchases;
class LevelSession;
class PowerupOverlay;
class Transform;

// The game screen as its parts see it (the level's session, the end-of-level
// flow, the purchases): what they ask of the screen that owns them and call
// back into. The screen implements it; the parts include this and never the
// screen itself, so the screen can own them without a cycle.
class ILevelScreen {
  public:
    virtual ~ILevelScreen() = default;

    // The screen itself: its popup stack and its routines.
    virtual BaseScreen& Popups() = 0;
    virtual LevelSession& Session() = 0;
    virtual LevelPurchases& Purchases() = 0;
    virtual PowerupOverlay& Overlay() = 0;
    // Scene parts; any may be missing in tests.
    virtual GameWidgetsLayout* Widgets() = 0;
    // Shown over the popups while a purchase is offered.
    virtual GameObject* TopCanvas() = 0;
    // Moved to its parent's origin when the win or out-of-moves popup opens.
    virtual Transform* BottomBar() = 0;

    // Buying moves or time: play goes on with the goals, score and board as they are.
    virtual void ContinueGame() = 0;
    // The same record starts over.
    virtual void RestartGame() = 0;

    // The session decided the level: the end-of-level flow follows.
    virtual void OnLevelWon(bool award) = 0;
    virtual void OnLevelLost() = 0;
    // Sets off the next award booster, or ends the award and shows the win.
    virtual void AdvanceEndGameSequence() = 0;
};

}  // namespace tb
