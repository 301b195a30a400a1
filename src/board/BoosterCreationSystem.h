#pragma once

#include <optional>

#include "model/Enums.h"
#include "model/GameConfiguration.h"
#include "platform/ecs/System.h"

namespace tb {

// Turns the last tile of a long chain into a booster. The settle step and
// the refill attach an AddBoosterData request to some piece (only a
// messenger); this system reads the chain's size and direction from it,
// picks the kind and puts the booster on the chain's last tile, the game
// screen's booster target, wherever that tile has fallen to. Every request
// is removed once seen, whether or not a booster was made.
class BoosterCreationSystem : public ecs::System {
  public:
    BoosterCreationSystem();

    // Takes the booster thresholds from the game screen's configuration.
    void Initialize();
    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;

    // The kind a chain of `matchSize` tiles in `direction` leaves, if any:
    // star, then cross, then a line booster by the chain's direction.
    static std::optional<BoosterType> ChooseBooster(int matchSize, MoveDirection direction,
                                                    const GameConfiguration& config);

  private:
    GameConfiguration gameConfig;
};

}  // namespace tb
