/*
 * Plays levels by sending pointer events to the game's own board systems on a headless engine and
 * reading back how the play ended. Both public entry points go through one play loop and differ in
 * the function that picks the next chain. A play clears what the last one left, seeds the random
 * root, keeps or loads the board scene, begins a session, then repeats: wait for rest, choose,
 * draw, check that the board took the chain. Engine, scene and time scale outlive a play, so the
 * order of cleanup matters at both ends.
 */
#include "LevelRunner.h"

#include <cstdlib>

#include <fmt/format.h>

#include "BotSession.h"
#include "board/Board.h"
#include "board/BoardScene.h"
#include "board/BoardSystems.h"
#include "board/LevelCreationSystem.h"
#include "board/ObjectPool.h"
#include "board/PlayerInputSystem.h"
#include "board/TilePools.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "model/GameConfigurationFile.h"
#include "model/LevelStars.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Random.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/render/Camera.h"
#include "platform/routines/Scheduler.h"
#include "platform/time/GameTime.h"
#include "platform/tweens/Tween.h"

namespace tb::levelbot {

namespace {

// The index the board scene is registered under; loading it and recognising a kept one both depend
// on this number.
constexpr int kBoardScene = 3;
// A board that does not come to rest within this much game time is a fault.
constexpr float kRestLimitSeconds = 60.0f;

// All of these must be quiet at once. A chain chosen while a fall, shuffle, settle or booster is
// still due would be picked from a board about to change.
bool AtRest(const Board& board, const PlayerInputSystem& input) {
    return !input.inputLocked && !input.IsBoosterExploding() && !board.IsShuffling() &&
           !board.IsSettleDue() && board.RunningFallCycles() == 0 &&
           !board.IsBoosterSequenceRunning();
}

}  // namespace

LevelRunner::LevelRunner(PlayPacing pacing)
    : pacing(pacing), config(LoadGameConfigurationOrFallback("")) {
    engine = std::make_unique<Engine>(EngineOptions{1, 0},
                                      std::make_unique<HeadlessBackend>(pacing.FramesPerSecond));
    // The registry is reached through static calls and not through the engine, so it is emptied
    // before this runner registers its own scenes.
    Scenes::ClearRegistry();
    // These scenes get empty builders: their indices exist, but loading one builds nothing.
    Scenes::Register(0, "Start", [] {});
    Scenes::Register(1, "MainMenu", [] {});
    Scenes::Register(2, "LevelMap", [] {});
    // No one watches: no particles or booster rays.
    Scenes::Register(kBoardScene, "Game", [] { BuildBoardSceneObjects(BoardSceneEffects::Left); });
    engine->RunFrame();
}

// The board lets go of the level while its system can still be looked up, so this comes before the
// engine is destroyed. The lookup gives null when there is no such system.
LevelRunner::~LevelRunner() {
    if (auto* creation = BoardSystem<LevelCreationSystem>()) {
        creation->GetBoard().SetLevelInPlay(nullptr);
    }
    engine.reset();
}

PlayResult LevelRunner::Play(const LevelData& level, PolicyKind policy, std::uint64_t seed,
                             const ChainObserver& observer) {
    // The policy draws from its own generator, seeded with the play's seed mixed with a constant.
    // Its draws therefore do not shift the numbers that the board takes from the root seed.
    Random choices(seed ^ 0x9e3779b97f4a7c15ULL);
    const int boosterSize = config.NumTilesNeededForRegularBooster;
    return Run(
        level, seed,
        [&](const BoardView& view) { return ChooseChain(policy, view, choices, boosterSize); },
        observer);
}

// Runs a play whose chooser notes whether a chain exists and then returns an empty one, which ends
// the loop before anything is drawn. The answer stays false if the chooser is never reached, as
// when the session does not begin or the board does not come to rest.
bool LevelRunner::OpensWithChain(const LevelData& level, std::uint64_t seed) {
    bool found = false;
    Run(level, seed,
        [&](const BoardView& view) {
            found = !FindChains(view).empty();
            return Chain{};
        },
        {});
    return found;
}

bool LevelRunner::KeepBoardScene() {
    SceneGraph& scene = SceneGraph::Current();
    if (Scenes::ActiveIndex() != kBoardScene || !scene.FindObjectOfType<TilePools>()) {
        return false;
    }
    // The board scene of the last play serves the next one as a fresh one
    // would: nothing left moving or waiting, every piece and effect back in
    // its pool (their entities go with them), the board systems' sequences
    // forgotten.
    ResetLevelSystems(engine->Systems());
    // Tweens and the board's routines stop before the pools are reset, so that none goes on
    // working on a piece already returned.
    Tweens::KillAll();
    if (auto* creation = BoardSystem<LevelCreationSystem>()) {
        if (GameObject* owner = creation->GetBoard().RoutineOwner()) {
            Scheduler::Current().CancelOwnedBy(*owner);
        }
    }
    // The search through the scene is done once per loaded scene. The list holds plain pointers
    // into that scene, so Run empties it before loading another.
    if (pools.empty()) {
        for (GameObject* root : scene.Roots()) {
            for (ObjectPool* pool : root->GetComponentsInChildren<ObjectPool>(true)) {
                pools.push_back(pool);
            }
        }
    }
    for (ObjectPool* pool : pools) {
        pool->Reset();
    }
    return true;
}

// Each way out of the loop leads to the shared tail that fills in the result and puts things back.
// Only a session that does not begin returns early.
PlayResult LevelRunner::Run(const LevelData& level, std::uint64_t seed,
                            const std::function<Chain(const BoardView&)>& choose,
                            const ChainObserver& observer) {
    PlayResult result;
    if (auto* creation = BoardSystem<LevelCreationSystem>()) {
        creation->GetBoard().SetLevelInPlay(nullptr);
        creation->ClearBoard();
        SetLevelSystemsEnabled(engine->Systems(), false);
    }
    // The seed is set before the scene is readied and the session begins, so that their draws from
    // the root already follow it.
    Random::SetRootSeed(seed);
    if (!KeepBoardScene()) {
        pools.clear();
        Scenes::Load(kBoardScene);
    }
    engine->RunFrame();

    GameTime::SetTimeScale(level.LimitKind == LimitType::Move ? pacing.MoveLevelTimeScale : 1.0f);
    BotSession session(config, level);
    // The tail is not reached from here, so the time scale is put back by hand. The result carries
    // only TimedOut.
    if (!session.Begin()) {
        GameTime::SetTimeScale(1.0f);
        result.TimedOut = true;
        return result;
    }
    Board& board = BoardSystem<LevelCreationSystem>()->GetBoard();
    PlayerInputSystem& input = *BoardSystem<PlayerInputSystem>();
    const auto& moves = *BoardSystem<UpdateRemainingMovesUiSystem>();
    // Both are frame counts: at 60 frames a second a wait may take 3600 frames and thinking 60.
    // The rest budget applies to each wait, not to the whole play.
    const int restFrames = static_cast<int>(kRestLimitSeconds * pacing.FramesPerSecond);
    const int thinkFrames = static_cast<int>(pacing.ThinkSeconds * pacing.FramesPerSecond);

    // A condition holds once it has held over a whole frame: the frame that
    // brings the board to rest may leave the settle's verdict to the next.
    auto runUntil = [&](auto done) {
        // If done() is true at one check and false at the next, held drops back and the wait goes
        // on; two true checks in a row, one frame apart, end it.
        bool held = false;
        for (int frame = 0; frame < restFrames; ++frame) {
            if (done()) {
                if (held) {
                    return true;
                }
                held = true;
            } else {
                held = false;
            }
            engine->RunFrame();
        }
        return done();
    };
    auto screenOf = [&](int index) {
        return Camera::Main()->WorldToScreen(board.TilePositions[static_cast<std::size_t>(index)]);
    };

    while (true) {
        // The end of the session also ends the wait, since a finished level need not come to rest.
        if (!runUntil(
                [&] { return session.Over() || (board.HasBoard() && AtRest(board, input)); })) {
            // Tracing is on whenever the variable is set, whatever its value; it only prints.
            if (std::getenv("LEVELBOT_TRACE")) {
                fmt::print(stderr,
                           "no rest: locked {} exploding {} shuffling {} settleDue {} falls {} "
                           "sequence {} pending {}\n",
                           input.inputLocked, input.IsBoosterExploding(), board.IsShuffling(),
                           board.IsSettleDue(), board.RunningFallCycles(),
                           board.IsBoosterSequenceRunning(), board.HasPendingBooster());
            }
            result.TimedOut = true;
            break;
        }
        if (session.Over()) {
            break;
        }
        // The level clock runs on while the player thinks and may end the session, hence the
        // second check. The view is taken after this wait.
        if (level.LimitKind == LimitType::Time) {
            engine->RunFrames(thinkFrames);
            if (session.Over()) {
                break;
            }
        }
        const BoardView view = BoardView::Of(board, session.Goals());
        const Chain chain = choose(view);
        if (std::getenv("LEVELBOT_TRACE")) {
            fmt::print(stderr, "move {} moves {} score {} chain", result.MovesUsed,
                       moves.NumRemainingMoves(), session.State().Score);
            for (int c : chain) {
                fmt::print(stderr, " {}", c);
            }
            fmt::print(stderr, " cells {}\n", board.CellCount());
        }
        // Nothing to draw ends the play without a timeout, before the observer is told of any
        // chain.
        if (chain.empty()) {
            break;
        }
        if (observer) {
            observer(view, chain);
        }
        const int movesBefore = moves.NumRemainingMoves();
        const int scoreBefore = session.State().Score;
        // Down on the first cell, a move for each further cell and up on the last, with a frame
        // after each event so that they arrive one by one. A chain of 3 takes 4 frames.
        Pointer::Queue({PointerEvent::Kind::Down, screenOf(chain.front())});
        engine->RunFrame();
        for (std::size_t k = 1; k < chain.size(); ++k) {
            Pointer::Queue({PointerEvent::Kind::Move, screenOf(chain[k])});
            engine->RunFrame();
        }
        Pointer::Queue({PointerEvent::Kind::Up, screenOf(chain.back())});
        engine->RunFrame();
        // A chain counts as refused when the frame after the release shows no trace of it: input
        // unlocked, moves and score unchanged, session still going.
        if (!input.inputLocked && moves.NumRemainingMoves() == movesBefore &&
            session.State().Score == scoreBefore && !session.Over()) {
            ++result.RefusedChains;
            if (std::getenv("LEVELBOT_TRACE")) {
                fmt::print(stderr, "refused: shuffles so far {}\n", session.Shuffles());
            }
            // Refusals add up over the whole play, not in a row; the fourth ends it, so a chooser
            // that repeats a refused chain cannot loop forever.
            if (result.RefusedChains > 3) {
                break;
            }
        } else {
            ++result.MovesUsed;
        }
    }
    // After a win the engine keeps running until the session has finished, so that the score read
    // below includes the award. If that takes too long, the result is both Won and TimedOut.
    if (session.Won()) {
        if (!runUntil([&] { return session.Finished(); })) {
            result.TimedOut = true;
        }
    }
    result.Won = session.Won();
    result.Stuck = board.IsStuck();
    // The award spends the moves left: the report wants them as the win left them.
    result.MovesLeft = result.Won ? session.MovesLeftAtWin() : moves.NumRemainingMoves();
    result.Score = session.State().Score;
    // A win on a 60 second level with 12.5 seconds left gives 47.5. Losses and move levels give 0.
    result.SecondsUsed = level.LimitKind == LimitType::Time && result.Won
                             ? static_cast<float>(level.LimitAmount) - session.TimeLeftAtWin()
                             : 0.0f;
    result.Stars = result.Won ? StarsForScore(level, result.Score) : 0;
    result.Shuffles = session.Shuffles();
    // The level belongs to the caller and may be gone after the return, so the board forgets it
    // here. The scene itself stays loaded for KeepBoardScene.
    board.SetLevelInPlay(nullptr);
    SetLevelSystemsEnabled(engine->Systems(), false);
    GameTime::SetTimeScale(1.0f);
    return result;
}

}  // namespace tb::levelbot
