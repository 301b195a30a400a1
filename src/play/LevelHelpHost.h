#pragma once

namespace tb {

// What the first-time help (tutorial cards, the idle hint) needs of the level
// in play beyond what the board reads of it; the level session implements it.
class LevelHelpHost {
  public:
    virtual ~LevelHelpHost() = default;
    // Won, lost, or playing its end-game sequence: no more help.
    virtual bool IsDecided() const = 0;
    // A tutorial card that takes the tap holds the board like a popup.
    virtual void SetTutorialHoldsBoard(bool holds) = 0;
    // The popups over the board other than a tutorial card (the card waits for them).
    virtual int OpenPopupCountBesideTutorial() const = 0;
};

}  // namespace tb
