#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Policy.h"
#include "model/GameConfiguration.h"
#include "model/LevelData.h"

namespace tb {

class Engine;
class ObjectPool;

namespace levelbot {

// How one play of a level ended.
struct PlayResult {
    bool Won = false;
    bool Stuck = false;     // the board had no chain and no shuffle found one
    bool TimedOut = false;  // the board never came to rest (a fault)
    int MovesUsed = 0;      // chains drawn
    int MovesLeft = 0;      // on a move level, when it ended
    int Score = 0;          // the award included
    int Stars = 0;
    int Shuffles = 0;
    int RefusedChains = 0;  // chains the board did not take (a fault when not 0)
    float SecondsUsed = 0;  // on a timed level won, the time it took
};

// The pacing of the stand-in player, written down: on a timed level the clock
// runs while the board falls and while the player looks for the next chain.
struct PlayPacing {
    float ThinkSeconds = 1.0f;
    // The engine's step. The game runs at 60 frames a second; the bot's
    // reports use the same step so that they play what a player plays.
    int FramesPerSecond = 60;
    // On a move level no rule waits on the clock: the board's falls and
    // pauses, which are there for the eye, run this many times faster (the
    // same steps in the same order). Timed levels run at the game's pace.
    float MoveLevelTimeScale = 8.0f;
};

// Plays levels to their end on a headless engine with the board's scene and
// the game's board systems, drawing chains with the pointer as a player does.
// One runner per process: the engine is a single instance.
class LevelRunner {
  public:
    explicit LevelRunner(PlayPacing pacing = {});
    ~LevelRunner();

    // Called with each chain chosen, the board at rest, just before the chain
    // is drawn (for the test that the bot and the game agree).
    using ChainObserver = std::function<void(const BoardView&, const Chain&)>;

    // Plays the level once: the board, its refills and the award come from
    // the root seed `seed`, the policy's choices from its own stream of it.
    PlayResult Play(const LevelData& level, PolicyKind policy, std::uint64_t seed,
                    const ChainObserver& observer = {});

    // The board has a possible chain right after the level starts (before
    // any move), with the board's own start-of-level shuffle.
    bool OpensWithChain(const LevelData& level, std::uint64_t seed);

  private:
    // Readies the board scene of the last play for the next (building the
    // scene costs more than many moves); false when there is none to keep.
    bool KeepBoardScene();
    PlayResult Run(const LevelData& level, std::uint64_t seed,
                   const std::function<Chain(const BoardView&)>& choose,
                   const ChainObserver& observer);

    PlayPacing pacing;
    GameConfiguration config;
    std::unique_ptr<Engine> engine;
    // The object pools of the kept board scene.
    std::vector<ObjectPool*> pools;
};

}  // namespace levelbot
}  // namespace tb
