#pragma once

#include <vector>

#include "model/Enums.h"
#include "platform/ecs/Archetype.h"
#include "platform/ecs/System.h"

namespace tb {

class Board;
class ParticlePools;
class PlayerInputSystem;

// Explodes boosters, one at a time. When a ResolveBoostersData request and a
// pending booster (BoosterData + PendingBoosterData) meet, the booster's
// pattern is collected, what can be destroyed there is destroyed, the first
// other booster the pattern hits is marked to explode after the next settle,
// and a settle request follows after GravityAfterBoosterDelay (no wait
// during the end-game award). During the award every pending booster goes
// off in the same frame, and when several do, every booster they hit goes off
// together after the next settle, so that many award boosters take few steps. Runs every
// frame while enabled.
//
// Two guards keep a sequence from holding the board for good:
//  - the exploding booster always leaves the board, also when its own cell is
//    the kept last entry of a long destroy list;
//  - a request that no pending booster can serve, or a booster sequence that
//    has stopped with input locked, is ended: input unlocked, the settled
//    board announced, and a warning logged.
class BoosterResolutionSystem : public ecs::System {
  public:
    using Tiles = std::vector<ecs::Entity>;
    // The vibration of each booster that goes off.
    static constexpr int kBoosterHapticMs = 40;

    // How long a booster sequence may stand still, with input locked and
    // nothing falling, exploding or waiting, before it is ended.
    static constexpr float StalledSequenceSeconds = 1.5f;
    // Frames a ResolveBoostersData may wait for a pending booster.
    static constexpr int UnservedRequestFrames = 2;

    explicit BoosterResolutionSystem(Board& board);

    // Finds the scene's particle pools and forgets any sequence in flight.
    void Initialize();
    // Forgets any sequence in flight (a level starts or restarts).
    void Reset();
    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;

    // Appends the cells of the pattern of a booster of `type` at column x,
    // row y, in pattern order (holes skipped, repeats kept).
    static void AppendPattern(BoosterType type, int x, int y, const Tiles& tiles,
                              const ecs::World& world, int width, int height,
                              std::vector<int>& out);

    // Explodes one booster (see the class comment).
    void ResolveBooster(ecs::Entity booster, BoosterType type, ecs::CommandBuffer& commands);

    // Nothing chained, nothing waiting for its settle.
    bool IsIdle() const { return !chainingBoosters && !applyingGravity; }

  private:
    // One frame of the sequence.
    void Step(ecs::SystemContext& context);
    // The first pending booster on the board, in cell order; pending marks on
    // boosters that are no longer on the board are taken off.
    ecs::Entity FindPendingBooster(ecs::World& world) const;
    // Input locked by a booster sequence with nothing left to move it on.
    bool SequenceStalled(ecs::World& world) const;
    void EndSequence(ecs::World& world, const char* why);

    // The boosters going off together in this frame (during the award).
    std::vector<ecs::Entity> together;
    // Boosters hit besides selectedBooster, to go off with it (during the award).
    std::vector<ecs::Entity> alsoHit;
    std::vector<int> indexes;
    std::vector<int> destroyList;
    bool chainingBoosters = false;
    ecs::Entity selectedBooster;
    bool applyingGravity = false;
    float gravityAccTime = 0.0f;
    int unservedFrames = 0;
    float stalledTime = 0.0f;
    Board& board;
    ParticlePools* particlePools = nullptr;
};

}  // namespace tb
