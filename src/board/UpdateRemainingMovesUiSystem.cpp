/*
 * Keeps the limit banner in step with play. Initialize fixes the kind of limit and writes the
 * opening value; from then on OnUpdate takes a move off in a frame that holds match events and
 * sends the new number out through SetLimit. On a timed level the events are still consumed, but
 * the move count stays put.
 */
#include "board/UpdateRemainingMovesUiSystem.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "board/Board.h"
#include "board/ILevelInPlay.h"
#include "board/ILevelWidgets.h"
#include "model/BoardEvents.h"

namespace tb {

UpdateRemainingMovesUiSystem::UpdateRemainingMovesUiSystem(Board& playedBoard)
    : ecs::System("UpdateRemainingMovesUiSystem"), board(playedBoard) {
    Enabled = false;
}

void UpdateRemainingMovesUiSystem::OnCreate(ecs::World&) {
    RequireForUpdate<MatchHappenedEvent>();
}

void UpdateRemainingMovesUiSystem::Initialize(int moves, float timeCount, LimitType kind) {
    limit = kind;
    if (limit == LimitType::Time) {
        timeValue = std::max(0.0f, timeCount);
        SetLimit(FormatTime(timeValue));
    } else {
        numRemainingMoves = std::max(0, moves);
        SetLimit(std::to_string(numRemainingMoves));
    }
}

void UpdateRemainingMovesUiSystem::OnUpdate(ecs::SystemContext& context) {
    int events = 0;
    context.World.Each<MatchHappenedEvent>([&](ecs::Entity entity, MatchHappenedEvent&) {
        // Queued on the command buffer, because the loop is still walking these entities.
        context.Commands.Destroy(entity);
        ++events;
    });
    if (events == 0 || limit != LimitType::Move) {
        return;
    }
    // A chain released in the moment the level was decided finds no move
    // left; the counter stays at 0 rather than showing a debt.
    numRemainingMoves = std::max(0, numRemainingMoves - 1);
    SetLimit(std::to_string(numRemainingMoves));
}

void UpdateRemainingMovesUiSystem::SetLimit(std::string_view amount) const {
    if (ILevelInPlay* session = board.LevelInPlay()) {
        session->Widgets().SetLimit(limit == LimitType::Time ? "Time" : "Moves", amount);
    }
}

std::string UpdateRemainingMovesUiSystem::FormatTime(float seconds) {
    // Rounds down, so 59.9 s reads "00:59"; a negative time reads "00:00", and 3725 s wraps to
    // "02:05".
    const long long whole = static_cast<long long>(std::max(0.0f, std::floor(seconds)));
    return fmt::format("{:02}:{:02}", (whole / 60) % 60, whole % 60);
}

}  // namespace tb
