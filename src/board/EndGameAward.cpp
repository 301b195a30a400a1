#include "board/EndGameAward.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "board/Board.h"
#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "model/BoardEvents.h"
#include "model/BoardRequests.h"
#include "model/GameplayConstants.h"
#include "platform/core/Random.h"
#include "platform/ecs/World.h"

namespace tb::EndGameAward {

float PlacingStep(int left) {
    return left > 0 ? std::min(GameplayConstants::EndGameSequenceSpawnFrequency,
                               kPlacingTime / static_cast<float>(left))
                    : 0.0f;
}

bool Applies(const LevelData& level, int movesLeft) {
    return level.EndGameAward && movesLeft >= 1 && level.LimitKind == LimitType::Move;
}

bool PlaceOneBooster(Board& board, ecs::World& world, Random& random) {
    // Only plain colour tiles take an award booster. Drawing among them (not
    // among every cell until one fits) keeps a board with fewer such tiles
    // than moves left from searching without end.
    std::vector<std::size_t> eligible;
    for (std::size_t i = 0; i < board.TileEntities.size() && i < board.TileGos.size(); ++i) {
        const ecs::Entity entity = board.TileEntities[i];
        if (!entity.IsNull() && world.IsAlive(entity) && board.TileGos[i] &&
            world.Has<TileData>(entity) && !world.Has<BoosterData>(entity)) {
            eligible.push_back(i);
        }
    }
    if (eligible.empty()) {
        return false;
    }
    const std::size_t cell =
        eligible[static_cast<std::size_t>(random.Range(0, static_cast<int>(eligible.size())))];
    const auto type = static_cast<BoosterType>(random.Range(2, 6));
    TileUtils::AddBoosterToTile(board.TileGos[cell], type, world);
    world.Create(MatchHappenedEvent{});
    return true;
}

int BoostersForStep(int left, int step) {
    if (left <= 0) {
        return 0;
    }
    const int stepsLeft = std::max(1, kExplosionSteps - std::max(0, step));
    return (left + stepsLeft - 1) / stepsLeft;
}

bool SetOffNextBoosters(Board& board, ecs::World& world, bool resolutionRuns, int step) {
    if (!resolutionRuns) {
        return false;
    }
    std::vector<ecs::Entity> boosters;
    for (const ecs::Entity entity : board.TileEntities) {
        if (!entity.IsNull() && world.IsAlive(entity) && world.Has<BoosterData>(entity)) {
            boosters.push_back(entity);
        }
    }
    const int left = static_cast<int>(boosters.size());
    const int count = BoostersForStep(left, step);
    if (count == 0) {
        return false;
    }
    // Spread over the board, the first one in cell order: one at a time
    // this is the first booster left.
    for (int k = 0; k < count; ++k) {
        const ecs::Entity entity = boosters[static_cast<std::size_t>(k * left / count)];
        if (!world.Has<PendingBoosterData>(entity)) {
            world.Add<PendingBoosterData>(entity);
        }
    }
    world.Create(ResolveBoostersData{});
    return true;
}

}  // namespace tb::EndGameAward
