#pragma once

namespace tb {

// Objects that reset themselves when the player restarts the level.
class IRestartable {
  public:
    virtual ~IRestartable() = default;
    virtual void OnGameRestarted() = 0;
};

}  // namespace tb
