#pragma once

#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/ObjectRef.h"

namespace tb {

class GameObject;
class ILevelInPlay;

// A possible chain glows when the player has been idle: once the board has
// rested for the game configuration's HintIdleSeconds with no touch, the
// tiles of one chain the board's move search finds pulse gently (a chain
// that advances an open goal first, then the longest). Any touch stops it;
// the next idle spell may bring it back. No hint while a popup or tutorial
// card is up, a powerup is armed, the level is decided, or the player turned
// hints off in the settings.
class IdleHint : public Behaviour {
  public:
    static IdleHint* Instance;

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The cells of the pulsing chain, in chain order; empty when none pulses.
    const std::vector<std::pair<int, int>>& Cells() const { return cells; }
    bool IsShowing() const { return !visuals.empty(); }

  private:
    bool MayHint(const ILevelInPlay& session) const;
    void ShowHint(ILevelInPlay& screen);
    void Stop();
    void Pulse();

    float idle = 0;
    std::vector<std::pair<int, int>> cells;
    // Weak: a piece may leave the board (or the scene end) before the hint does.
    std::vector<ObjectRef> visuals;
    std::vector<Vec3> baseScales;
};

}  // namespace tb
