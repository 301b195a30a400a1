/*
 * Turns booster requests into boosters on the board. Each update collects the entities that carry
 * AddBoosterData, queues the removal of each request, picks a kind from the chain's size and
 * direction, and hands the level's last chain tile to TileUtils. The thresholds come from the copy
 * of the configuration that Initialize takes, so it has to run once the level in play is set.
 */
#include "board/BoosterCreationSystem.h"

#include "board/Board.h"
#include "board/ILevelInPlay.h"
#include "board/PieceBehaviours.h"
#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "platform/core/GameObject.h"
#include "platform/engine/EntityBinding.h"

namespace tb {

BoosterCreationSystem::BoosterCreationSystem(Board& playedBoard)
    : ecs::System("BoosterCreationSystem"), board(playedBoard) {
    // Starts switched off; SetLevelSystemsEnabled turns it on while a level is open.
    Enabled = false;
}

void BoosterCreationSystem::OnCreate(ecs::World&) {
    RequireForUpdate<AddBoosterData>();
}

void BoosterCreationSystem::Initialize() {
    // With no level in play the configuration held so far is kept.
    if (const ILevelInPlay* level = board.LevelInPlay()) {
        gameConfig = level->Configuration();
    }
}

std::optional<BoosterType> BoosterCreationSystem::ChooseBooster(int matchSize,
                                                                MoveDirection direction,
                                                                const GameConfiguration& config) {
    // Tested from star down to line, so the strongest kind wins. With thresholds of 5, 7 and 9, a
    // chain of 7 fails the star test and becomes a cross whatever its direction; only the line
    // boosters look at the direction.
    if (matchSize >= config.NumTilesNeededForStarBooster) {
        return BoosterType::Star;
    }
    if (matchSize >= config.NumTilesNeededForCrossBooster) {
        return BoosterType::Cross;
    }
    if (matchSize >= config.NumTilesNeededForRegularBooster) {
        switch (direction) {
            case MoveDirection::Horizontal:
                return BoosterType::Horizontal;
            case MoveDirection::Vertical:
                return BoosterType::Vertical;
            case MoveDirection::DiagonalLeft:
            case MoveDirection::DiagonalRight:
                return BoosterType::DiagonalRight;
        }
    }
    return std::nullopt;
}

void BoosterCreationSystem::OnUpdate(ecs::SystemContext& context) {
    // Settle requests of boosters, powerups and collectibles carry size 0;
    // a configuration that asks for no tiles at all would turn them into
    // boosters, so a chain is always at least one tile long here.
    for (const ecs::Entity carrier : context.World.Collect<AddBoosterData>()) {
        const AddBoosterData request = context.World.Get<AddBoosterData>(carrier);
        // Removal is queued before the checks below, so a request that makes no booster is dropped
        // too.
        context.Commands.Remove<AddBoosterData>(carrier);
        if (!context.World.Has<BoundObject>(carrier) || request.MatchSize <= 0) {
            continue;
        }
        const std::optional<BoosterType> kind =
            ChooseBooster(request.MatchSize, request.MatchDirection, gameConfig);
        const ILevelInPlay* level = board.LevelInPlay();
        Transform* target = level ? level->LastChainTile() : nullptr;
        if (!kind || !target) {
            continue;
        }
        GameObject* tile = &target->gameObject();
        // A target that went back to its pool is no longer on the board.
        if (!tile->activeInHierarchy() || TileUtils::EntityOf(tile).IsNull()) {
            continue;
        }
        TileUtils::AddBoosterToTile(tile, *kind, context.World, context.Commands);
    }
}

}  // namespace tb
