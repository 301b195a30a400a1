#pragma once

#include <optional>

#include "model/Enums.h"
#include "model/GameConfiguration.h"
#include "platform/ecs/System.h"

namespace tb {

class Board;

// Turns the last tile of a long chain into a booster. The settle step and
// the refill attach an AddBoosterData request to some piece (only a
// messenger); this system reads the chain's size and direction from it,
// picks the kind and puts the booster on the chain's last tile, the level's
// booster target, wherever that tile has fallen to. Every request
// is removed once seen, whether or not a booster was made.
class BoosterCreationSystem : public ecs::System {
  public:
    explicit BoosterCreationSystem(Board& board);

    // Takes the booster thresholds from the configuration of the level in play.
    void Initialize();
    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;

    // The kind a chain of `matchSize` tiles in `direction` leaves, if any:
    // star, then cross, then a line booster by the chain's direction.
    static std::optional<BoosterType> ChooseBooster(int matchSize, MoveDirection direction,
                                                    const GameConfiguration& config);

  private:
    Board& board;
    GameConfiguration gameConfig;
};

}  // namespace tb
