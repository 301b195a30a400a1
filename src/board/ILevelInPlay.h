#pragma once

#include <optional>

#include "model/GameConfiguration.h"
#include "model/LevelData.h"

namespace tb {

class Transform;

// What the board needs from the level being played, implemented by the
// screen that plays it. The board never sees that screen itself: it reaches
// the level only through this interface, set on the board while the level is
// open (LevelCreationSystem::SetLevelInPlay).
class ILevelInPlay {
  public:
    virtual ~ILevelInPlay() = default;

    // The game configuration the level is played with (camera zoom).
    virtual const GameConfiguration& Configuration() const = 0;
    // The record being played; empty when the level could not be loaded.
    virtual const std::optional<tb::LevelData>& LevelData() const = 0;
    // Popups open over the board; the board ignores the pointer while any is.
    virtual int OpenPopupCount() const = 0;
    // The level is over and its end-game sequence plays: no chains, and the
    // remaining falls run at the sequence's speed.
    virtual bool IsPlayingEndGameSequence() const = 0;
    // The last tile of the chain just released: where a booster it earns is put.
    virtual void SetLastChainTile(Transform* tile) = 0;
};

}  // namespace tb
