/*
 * Carries out booster explosions and paces what follows them. Each frame Step deals with one
 * stage, taking the first that applies: marking the boosters the last explosion hit, counting down
 * to the settle request, serving an explosion request, or watching for a standstill.
 * ResolveBooster clears the cells and leaves its outcome in chainingBoosters, selectedBooster,
 * alsoHit and applyingGravity, which later Steps read. The chain stage comes before the countdown,
 * so the next boosters are marked before the settle is asked for. Initialize fetches the particle
 * pools that explosions pass to TileUtils; until then that pointer is null.
 */
#include "board/BoosterResolutionSystem.h"

#include <algorithm>

#include <fmt/format.h>

#include "board/Board.h"
#include "board/BoardSounds.h"
#include "board/BoosterEffects.h"
#include "board/ILevelInPlay.h"
#include "board/ParticlePools.h"
#include "board/PlayerInputSystem.h"
#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "model/BoardEvents.h"
#include "model/BoardRequests.h"
#include "model/CellIndex.h"
#include "model/GameplayConstants.h"
#include "platform/core/SceneGraph.h"
#include "platform/engine/Engine.h"
#include "platform/haptics/Haptics.h"
#include "platform/log/Log.h"

namespace tb {

namespace {

// The range test looks at the flat index and so covers a tile list shorter than width times
// height. Keeping x and y inside the board is left to the loops of the callers.
void AppendIfNotHole(int x, int y, const BoosterResolutionSystem::Tiles& tiles,
                     const ecs::World& world, int width, std::vector<int>& out) {
    const int idx = CellIndex(x, y, width);
    if (idx < 0 || idx >= static_cast<int>(tiles.size())) {
        return;
    }
    if (!world.Has<HoleSlotData>(tiles[static_cast<size_t>(idx)])) {
        out.push_back(idx);
    }
}

void AppendHorizontal(int y, const BoosterResolutionSystem::Tiles& tiles, const ecs::World& world,
                      int width, std::vector<int>& out) {
    for (int x = 0; x < width; ++x) {
        AppendIfNotHole(x, y, tiles, world, width, out);
    }
}

void AppendVertical(int x, const BoosterResolutionSystem::Tiles& tiles, const ecs::World& world,
                    int width, int height, std::vector<int>& out) {
    for (int y = 0; y < height; ++y) {
        AppendIfNotHole(x, y, tiles, world, width, out);
    }
}

// Top-left to bottom-right: the own cell, up-left from it, down-right from it.
void AppendDiagonalLeft(int x, int y, const BoosterResolutionSystem::Tiles& tiles,
                        const ecs::World& world, int width, int height, std::vector<int>& out) {
    // The own cell goes in here and again at k = 0 of both loops, so it is listed three times. On
    // a 3x3 board from (1,1) the order is (1,1), (1,1), (0,0), (1,1), (2,2).
    out.push_back(CellIndex(x, y, width));
    for (int k = 0; x - k >= 0 && y - k >= 0; ++k) {
        AppendIfNotHole(x - k, y - k, tiles, world, width, out);
    }
    for (int k = 0; x + k < width && y + k < height; ++k) {
        AppendIfNotHole(x + k, y + k, tiles, world, width, out);
    }
}

// Bottom-left to top-right: down-left from the own cell, then up-right.
void AppendDiagonalRight(int x, int y, const BoosterResolutionSystem::Tiles& tiles,
                         const ecs::World& world, int width, int height, std::vector<int>& out) {
    // Each loop stops at whichever edge it meets first. Both start at k = 0, so the own cell is
    // listed twice unless it is a hole.
    for (int k = 0; x - k >= 0 && y + k < height; ++k) {
        AppendIfNotHole(x - k, y + k, tiles, world, width, out);
    }
    for (int k = 0; x + k < width && y - k >= 0; ++k) {
        AppendIfNotHole(x + k, y - k, tiles, world, width, out);
    }
}

// The far ends of the lines a booster clears, for its effect.
std::vector<Vec3> RayEnds(BoosterType type, int x, int y, const Board& board) {
    const int w = board.Width;
    const int h = board.Height;
    // Positions are stored row by row and read without a range check, so the coordinates worked
    // out below must stay on the board.
    auto at = [&](int cx, int cy) { return board.TilePositions[static_cast<size_t>(cy * w + cx)]; };
    std::vector<Vec3> ends;
    const bool lines =
        type == BoosterType::Horizontal || type == BoosterType::Cross || type == BoosterType::Star;
    if (lines) {
        ends.push_back(at(0, y));
        ends.push_back(at(w - 1, y));
    }
    if (type == BoosterType::Vertical || type == BoosterType::Cross || type == BoosterType::Star) {
        ends.push_back(at(x, 0));
        ends.push_back(at(x, h - 1));
    }
    if (type == BoosterType::DiagonalLeft || type == BoosterType::Star) {
        // The shorter distance to an edge limits the diagonal. On a board 7 wide and 9 high, from
        // (2,5), up is min(2,5) = 2 and ends at (0,3), while down is min(4,3) = 3 and ends at
        // (5,8).
        const int up = std::min(x, y);
        const int down = std::min(w - 1 - x, h - 1 - y);
        ends.push_back(at(x - up, y - up));
        ends.push_back(at(x + down, y + down));
    }
    if (type == BoosterType::DiagonalRight || type == BoosterType::Star) {
        // The same for the other diagonal: from (2,5) on that 7 by 9 board, downLeft is min(2,3) =
        // 2 and ends at (0,7), and upRight is min(4,5) = 4 and ends at (6,1).
        const int downLeft = std::min(x, h - 1 - y);
        const int upRight = std::min(w - 1 - x, y);
        ends.push_back(at(x - downLeft, y + downLeft));
        ends.push_back(at(x + upRight, y - upRight));
    }
    // A ray that ends on the booster itself draws nothing.
    const Vec3 centre = at(x, y);
    // Comparing floats exactly works because an end on the booster's cell is read from the same
    // entry as centre. A horizontal booster in column 0 thus keeps just its right-hand end.
    std::erase_if(ends, [&](Vec3 end) { return end.x == centre.x && end.y == centre.y; });
    return ends;
}

}  // namespace

BoosterResolutionSystem::BoosterResolutionSystem(Board& playedBoard)
    : ecs::System("BoosterResolutionSystem"), board(playedBoard) {
    Enabled = false;
    // The countdown and the standstill guard measure time in frames where no request exists, so
    // the system cannot wait for one.
    RunEveryFrame = true;
    indexes.reserve(16);
    destroyList.reserve(16);
}

void BoosterResolutionSystem::OnCreate(ecs::World&) {}

void BoosterResolutionSystem::Initialize() {
    particlePools = board.Particles();
    Reset();
}

// Touches neither the input lock nor any marks or requests in the world; EndSequence releases the
// input itself before calling this. The two index lists are left out because ResolveBooster clears
// them before use.
void BoosterResolutionSystem::Reset() {
    board.SetBoosterSequenceRunning(false);
    chainingBoosters = false;
    selectedBooster = ecs::NullEntity;
    alsoHit.clear();
    together.clear();
    applyingGravity = false;
    gravityAccTime = 0.0f;
    unservedFrames = 0;
    stalledTime = 0.0f;
}

void BoosterResolutionSystem::AppendPattern(BoosterType type, int x, int y, const Tiles& tiles,
                                            const ecs::World& world, int width, int height,
                                            std::vector<int>& out) {
    // A position off the board adds nothing. The list is not cleared here either, so a caller that
    // reuses one must empty it first.
    if (x < 0 || y < 0 || x >= width || y >= height) {
        return;
    }
    switch (type) {
        case BoosterType::Horizontal:
            AppendHorizontal(y, tiles, world, width, out);
            break;
        case BoosterType::Vertical:
            AppendVertical(x, tiles, world, width, height, out);
            break;
        case BoosterType::DiagonalLeft:
            AppendDiagonalLeft(x, y, tiles, world, width, height, out);
            break;
        case BoosterType::DiagonalRight:
            AppendDiagonalRight(x, y, tiles, world, width, height, out);
            break;
        case BoosterType::Cross:
            AppendHorizontal(y, tiles, world, width, out);
            AppendVertical(x, tiles, world, width, height, out);
            break;
        case BoosterType::Star:
            // The order matters to ResolveBooster, which chains the first other booster it meets:
            // one in the row wins over one in the column or on a diagonal. The four lines share
            // just the own cell, which is listed seven times here if it is no hole.
            AppendHorizontal(y, tiles, world, width, out);
            AppendVertical(x, tiles, world, width, height, out);
            AppendDiagonalLeft(x, y, tiles, world, width, height, out);
            AppendDiagonalRight(x, y, tiles, world, width, height, out);
            break;
    }
}

void BoosterResolutionSystem::OnUpdate(ecs::SystemContext& context) {
    // Goes first so that the flag below reflects the state this frame ends in.
    Step(context);
    // While a sequence runs (a booster exploding, or the wait before its
    // settle) the board must not count as settled.
    board.SetBoosterSequenceRunning(!IsIdle());
}

void BoosterResolutionSystem::Step(ecs::SystemContext& context) {
    ecs::World& world = context.World;
    PlayerInputSystem* input = board.Input();
    if (chainingBoosters) {
        // The booster the last explosion hit goes off after the next settle.
        chainingBoosters = false;
        if (input) {
            input->SetBoosterChainResolving(false);
        }
        // The hit boosters were remembered in an earlier frame, so they may have died since and
        // are checked before a mark is queued.
        if (world.IsAlive(selectedBooster)) {
            context.Commands.Add(selectedBooster, PendingBoosterData{});
        }
        for (const ecs::Entity hit : alsoHit) {
            if (world.IsAlive(hit) && !world.Has<PendingBoosterData>(hit)) {
                context.Commands.Add(hit, PendingBoosterData{});
            }
        }
        // Must be null again before the next explosion, since ResolveBooster takes any other value
        // to mean that a chained booster has already been chosen.
        selectedBooster = ecs::NullEntity;
        alsoHit.clear();
        // The same explosion also set applyingGravity, so the countdown to the settle starts with
        // the next Step.
        return;
    }
    // The return at the end of this block leaves new explosion requests waiting until the settle
    // has been asked for, and that wait does not count towards unservedFrames.
    if (applyingGravity) {
        gravityAccTime += context.DeltaTime;
        const ILevelInPlay* level = board.LevelInPlay();
        const bool award = level && level->IsPlayingEndGameSequence();
        const float delay = award ? GameplayConstants::EndGameSequenceExplosionFrequency
                                  : GameplayConstants::GravityAfterBoosterDelay;
        if (gravityAccTime >= delay) {
            gravityAccTime = 0.0f;
            applyingGravity = false;
            context.Commands.Create(ApplyGravityData{0, 0, MoveDirection::Horizontal});
        }
        return;
    }
    const std::vector<ecs::Entity> requests = world.Collect<ResolveBoostersData>();
    if (!requests.empty()) {
        const ecs::Entity booster = FindPendingBooster(world);
        if (booster.IsNull()) {
            // Normally the pending mark and the request arrive together; one
            // that finds nothing for longer can never be served.
            if (++unservedFrames >= UnservedRequestFrames) {
                for (const ecs::Entity request : requests) {
                    context.Commands.Destroy(request);
                }
                EndSequence(world, "a request to explode a booster found no pending booster");
            }
            return;
        }
        unservedFrames = 0;
        stalledTime = 0.0f;
        // Several requests in one frame are used up together. Outside the award they set off a
        // single booster, and a pending booster its pattern does not touch keeps its mark and
        // needs another request.
        for (const ecs::Entity request : requests) {
            context.Commands.Destroy(request);
        }
        const ILevelInPlay* level = board.LevelInPlay();
        if (!level || !level->IsPlayingEndGameSequence()) {
            ResolveBooster(booster, world.Get<BoosterData>(booster).Type, context.Commands);
            return;
        }
        // During the award every pending booster goes off in this frame;
        // they spare one another, and when several go off, every other
        // booster they hit goes off together after the next settle.
        together.clear();
        for (const ecs::Entity entity : board.TileEntities) {
            if (world.Has<PendingBoosterData>(entity) && world.Has<BoosterData>(entity)) {
                together.push_back(entity);
            }
        }
        for (const ecs::Entity entity : together) {
            // Explosions earlier in this loop change the board, so each entry is looked up again
            // before it goes off.
            if (world.IsAlive(entity) && world.Has<BoosterData>(entity) &&
                std::find(board.TileEntities.begin(), board.TileEntities.end(), entity) !=
                    board.TileEntities.end()) {
                ResolveBooster(entity, world.Get<BoosterData>(entity).Type, context.Commands);
            }
        }
        // Entries left here would be spared by the patterns of later explosions.
        together.clear();
        return;
    }
    unservedFrames = 0;
    if (SequenceStalled(world)) {
        // The standstill has to be unbroken: one frame with something still moving sets the time
        // back to zero.
        stalledTime += context.DeltaTime;
        if (stalledTime >= StalledSequenceSeconds) {
            stalledTime = 0.0f;
            if (!FindPendingBooster(world).IsNull()) {
                // A booster is still due but no fall cycle came to set it off.
                Log::Warning(
                    "Booster resolution: a pending booster was left waiting; it is set off");
                // The next Step finds this request together with the marked booster and explodes
                // it in the usual way.
                world.Create(ResolveBoostersData{});
            } else {
                EndSequence(world, "a booster sequence stopped with input locked");
            }
        }
    } else {
        stalledTime = 0.0f;
    }
}

// Despite being const this changes the world, as the second loop strips stray marks. Without a
// board nothing is found and every pending mark is taken off.
ecs::Entity BoosterResolutionSystem::FindPendingBooster(ecs::World& world) const {
    tb::Board* board = this->board.HasBoard() ? &this->board : nullptr;
    ecs::Entity found = ecs::NullEntity;
    if (board) {
        for (const ecs::Entity entity : board->TileEntities) {
            if (world.Has<PendingBoosterData>(entity) && world.Has<BoosterData>(entity)) {
                found = entity;
                break;
            }
        }
    }
    // A pending mark on anything that is not a booster on the board would
    // never be served; take it off.
    for (const ecs::Entity entity : world.Collect<PendingBoosterData>()) {
        const bool onBoard = board && world.Has<BoosterData>(entity) &&
                             std::find(board->TileEntities.begin(), board->TileEntities.end(),
                                       entity) != board->TileEntities.end();
        if (!onBoard) {
            Log::Warning(
                "Booster resolution: a pending mark on a piece that is no booster on the "
                "board was taken off");
            world.Remove<PendingBoosterData>(entity);
        }
    }
    return found;
}

bool BoosterResolutionSystem::SequenceStalled(ecs::World& world) const {
    const PlayerInputSystem* input = board.Input();
    // A lock alone is not enough: one of the booster flags must be set too, so input locked for
    // another reason is left alone.
    if (!input || !input->inputLocked ||
        !(input->IsBoosterExploding() || input->IsBoosterChainResolving())) {
        return false;
    }
    // Anything still settling, refilling, falling or collecting moves it on.
    return !world.Any<ApplyGravityData>() && !world.Any<FillEmptySlotsData>() &&
           !world.Any<GravityTag>() && !world.Any<AddBoosterData>() &&
           !world.Any<ResolveBoostersData>();
}

void BoosterResolutionSystem::EndSequence(ecs::World& world, const char* why) {
    Log::Warning(
        fmt::format("Booster resolution: {}; the board is handed back to the player", why));
    bool held = false;
    if (PlayerInputSystem* input = board.Input()) {
        // Read before the calls below clear these very flags.
        held =
            input->inputLocked || input->IsBoosterExploding() || input->IsBoosterChainResolving();
        input->SetBoosterExploding(false);
        input->SetBoosterChainResolving(false);
        input->UnlockInput();
    }
    // The fall cycle that should have announced the settled board did not.
    if (held) {
        // CheckWinConditionSystem judges the level or advances the award on this event, so it is
        // raised just when a sequence was really holding the input.
        world.Create(GravityFinishedEvent{});
    }
    Reset();
}

// Works directly on the app's world and leaves the command buffer unused, so its marks and
// removals are already visible to the next booster exploded in the same frame.
void BoosterResolutionSystem::ResolveBooster(ecs::Entity booster, BoosterType type,
                                             ecs::CommandBuffer&) {
    ecs::World& world = ecs::World::App();
    tb::Board* board = this->board.HasBoard() ? &this->board : nullptr;
    PlayerInputSystem* input = this->board.Input();
    const TilePosition* cell = world.TryGet<TilePosition>(booster);
    if (!board || !cell) {
        // Without the mark, FindPendingBooster will not return this entity again.
        world.Remove<PendingBoosterData>(booster);
        return;
    }
    const int x = cell->X;
    const int y = cell->Y;
    const int own = board->IndexOf(x, y);
    indexes.clear();
    AppendPattern(type, x, y, board->TileEntities, world, board->Width, board->Height, indexes);
    destroyList.clear();
    for (const int idx : indexes) {
        const ecs::Entity entity = board->TileEntities[static_cast<size_t>(idx)];
        std::vector<ecs::Entity>* queue = input ? &input->PendingBoosterTiles : nullptr;
        const auto queued = queue ? std::find(queue->begin(), queue->end(), entity)
                                  : std::vector<ecs::Entity>::iterator{};
        if (queue && !entity.IsNull() && queued != queue->end()) {
            // A further booster of the released chain: it goes off later.
            queue->erase(queued);
            world.Add(entity, PendingBoosterData{});
        } else if (entity != booster &&
                   std::find(together.begin(), together.end(), entity) != together.end()) {
            // Goes off itself in this frame.
        } else if (!world.Has<BoosterData>(entity) || world.Has<PendingBoosterData>(entity)) {
            // The exploding booster comes through here by its own pending mark, and so does
            // another pending booster that is not part of the group going off now.
            destroyList.push_back(idx);
        } else if (selectedBooster.IsNull()) {
            // Outside the award only the first booster hit is chained. With others in columns 1
            // and 5 of a horizontal booster's row, column 1 is chosen and column 5 stays on the
            // board, neither destroyed nor marked.
            selectedBooster = entity;
            chainingBoosters = true;
        } else if (together.size() > 1 &&
                   std::find(alsoHit.begin(), alsoHit.end(), entity) == alsoHit.end()) {
            // Two patterns of the same frame can cross one booster; the search in the condition
            // keeps it from being listed twice.
            alsoHit.push_back(entity);
        }
    }
    if (BoosterEffects* effects = board->Effects()) {
        effects->PlayBooster(type, board->TilePositions[static_cast<size_t>(own)],
                             RayEnds(type, x, y, *board));
    }
    TileUtils::DestroyTiles(destroyList, board->TileEntities, board->TileGos, board->Slots,
                            particlePools, board->Width, board->Height);
    // The kept last entry of a long list may be the booster's own cell; the
    // booster has exploded all the same and must not go off again.
    if (board->TileEntities[static_cast<size_t>(own)] == booster) {
        TileUtils::DestroyTile(own, board->TileEntities, board->TileGos, board->Slots,
                               particlePools, false);
    }
    BoardSounds::Play("Booster");
    Haptics::Vibrate("booster", kBoosterHapticMs);
    if (input) {
        // With a booster chained, the exploding flag is left as it is, because the sequence goes
        // on after the settle.
        if (selectedBooster.IsNull()) {
            input->SetBoosterExploding(false);
        }
        input->SetBoosterChainResolving(chainingBoosters);
    }
    // Each explosion of a frame restarts the same countdown, so a group going off together leads
    // to one settle request.
    applyingGravity = true;
    gravityAccTime = 0.0f;
}

}  // namespace tb
