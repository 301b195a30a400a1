#include "board/EndGameAwardSequence.h"

#include "board/Board.h"
#include "board/BoardSystems.h"
#include "board/BoosterResolutionSystem.h"
#include "board/EndGameAward.h"
#include "board/LevelCreationSystem.h"
#include "model/GameplayConstants.h"
#include "platform/core/Random.h"
#include "platform/ecs/World.h"
#include "platform/log/Log.h"
#include "platform/time/GameTime.h"

#include <fmt/format.h>

namespace tb {

namespace {

// Waits `seconds` of game time, or less when `skip` turns true.
WaitUntilTrue WaitOrSkip(float seconds, const bool* skip) {
    const double until = GameTime::time() + seconds;
    return WaitUntil([until, skip] { return *skip || GameTime::time() >= until; });
}

// Nothing falls, explodes, shuffles or waits to settle: a win decided while
// a chain still falls (the last slot of a goal destroyed) gets its award
// boosters on the board the fall leaves, however soon they come.
bool BoardAtRest() {
    auto* creation = BoardSystem<LevelCreationSystem>();
    if (!creation) {
        return true;
    }
    const Board& board = creation->GetBoard();
    return board.RunningFallCycles() == 0 && !board.IsSettleDue() &&
           !board.IsBoosterSequenceRunning() && !board.IsShuffling() && !board.HasPendingBooster();
}

// A board that does not come to rest within this long gets its award all the same.
constexpr float kRestWaitLimit = 5.0f;

}  // namespace

Routine EndGameAwardSequence::Play(EndGameAwardSequence* sequence, bool watched) {
    sequence->skipWaits = !watched;
    sequence->steps = 0;
    sequence->placing = true;
    if (watched) {
        co_await Wait(GameplayConstants::EndGameAwardPopupDelay);
    } else {
        co_await NextFrame();  // out of the system that decided the win
    }
    sequence->host.OnAwardShown();
    if (!sequence->skipWaits) {
        co_await WaitOrSkip(EndGameAward::kStartDelay, &sequence->skipWaits);
    }
    const double restBy = GameTime::time() + kRestWaitLimit;
    co_await WaitUntil([restBy] { return BoardAtRest() || GameTime::time() >= restBy; });
    int left = sequence->host.MovesLeft();
    const float step = EndGameAward::PlacingStep(left);
    while (left > 0) {
        auto* creation = BoardSystem<LevelCreationSystem>();
        // The award's own stream: its boosters do not depend on how many
        // frames the waits took, or on what else drew meanwhile.
        if (!creation || !EndGameAward::PlaceOneBooster(creation->GetBoard(), ecs::World::App(),
                                                        Random::Stream("EndGameAward"))) {
            Log::Info(fmt::format("End-game award: no plain tile left for {} more move(s)", left));
            break;
        }
        sequence->host.OnAwardBoosterPlaced();
        --left;
        // The moves counter takes each award in a frame of its own; a step
        // shorter than the frame waits for nothing more.
        co_await NextFrame();
        if (!sequence->skipWaits && step > GameTime::deltaTime()) {
            co_await WaitOrSkip(step - GameTime::deltaTime(), &sequence->skipWaits);
        }
    }
    sequence->placing = false;
    sequence->Advance();
}

void EndGameAwardSequence::Advance() {
    if (placing) {
        return;  // the explosions start once every award booster is placed
    }
    if (auto* creation = BoardSystem<LevelCreationSystem>();
        creation && EndGameAward::SetOffNextBoosters(
                        creation->GetBoard(), ecs::World::App(),
                        BoardSystem<BoosterResolutionSystem>() != nullptr, steps)) {
        ++steps;
        return;
    }
    host.OnAwardOver();
}

}  // namespace tb
