/*
 * Turns destroyed tiles into points. OnUpdate drains the frame's events, multiplies them by the
 * configured tile score, and writes the new total to the field, the session's state and the
 * widget; both resets put the field back to 0 even when no level is in play.
 */
#include "board/UpdateScoreSystem.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "board/Board.h"
#include "board/GameState.h"
#include "board/ILevelInPlay.h"
#include "board/ILevelWidgets.h"
#include "model/BoardEvents.h"

namespace tb {

UpdateScoreSystem::UpdateScoreSystem(Board& playedBoard)
    : ecs::System("UpdateScoreSystem"), board(playedBoard) {
    Enabled = false;
}

void UpdateScoreSystem::OnCreate(ecs::World&) {
    RequireForUpdate<TileDestroyedEvent>();
}

void UpdateScoreSystem::Initialize() {
    score = 0;
    if (ILevelInPlay* session = board.LevelInPlay()) {
        session->State().Score = 0;
        session->Widgets().UpdateScore(0);
    }
}

void UpdateScoreSystem::OnGameRestarted() {
    score = 0;
    if (ILevelInPlay* session = board.LevelInPlay()) {
        session->State().OnGameRestarted();
        session->Widgets().RestartScore();
    }
}

void UpdateScoreSystem::OnUpdate(ecs::SystemContext& context) {
    ILevelInPlay* session = board.LevelInPlay();
    const int64_t perTile = session ? session->Configuration().DefaultTileScore : 0;
    int64_t gain = 0;
    // The events are consumed without a session too, at 0 points, so they cannot pay out in a
    // later level.
    context.World.Each<TileDestroyedEvent>([&](ecs::Entity entity, TileDestroyedEvent&) {
        gain += perTile;
        context.Commands.Destroy(entity);
    });
    // A tile score of zero or less leaves both score and widget as they were.
    if (gain <= 0 || !session) {
        return;
    }
    // Summed wide and capped, so that no tuning can wrap the score around.
    const int64_t total = std::min<int64_t>(score + gain, std::numeric_limits<int>::max());
    score = static_cast<int>(total);
    session->State().Score = score;
    session->Widgets().UpdateScore(score);
}

}  // namespace tb
