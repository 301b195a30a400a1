/*
 * Finds out whether the board still offers a chain, deals its colour tiles out again when it does
 * not, and keeps the state that tells when a move is over. During play CheckPossibleMoves swaps
 * tiles with animation and runs again on a timer, while EnsurePossibleMove re-deals in place
 * through PlacePieces; both end in MarkStuck once their tries run out. TileEntities and TileGos
 * are parallel, so whatever moves a piece must change both, along with its TilePosition and
 * Translation. ResetForLevel clears the state of a level, and ForgetSceneObjects drops pointers
 * into the scene.
 */
#include "board/Board.h"

#include <fmt/format.h>

#include <algorithm>

#include "board/BoardSounds.h"
#include "board/BoosterEffects.h"
#include "board/ILevelInPlay.h"
#include "board/ILevelWidgets.h"
#include "board/ListShuffle.h"
#include "board/ParticlePools.h"
#include "board/TilePools.h"
#include "board/TileUtils.h"
#include "model/BoardEvents.h"
#include "model/BoardRequests.h"
#include "model/TransformComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/routines/Scheduler.h"
#include "platform/tweens/Tween.h"

namespace tb {

std::vector<int> Board::AllCells() const {
    std::vector<int> all(TileEntities.size());
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<int>(i);
    }
    return all;
}

ecs::Entity Board::EntityAt(int index) const {
    return Contains(index) ? TileEntities[static_cast<size_t>(index)] : ecs::NullEntity;
}

GameObject* Board::VisualAt(int index) const {
    // Checked against the size of TileGos itself, not through Contains, which measures
    // TileEntities.
    return index >= 0 && index < static_cast<int>(TileGos.size())
               ? TileGos[static_cast<size_t>(index)]
               : nullptr;
}

bool Board::HasPossibleMove() const {
    return TileUtils::HasPossibleMove(TileEntities, TileGos, CellCount(), Width, Height);
}

namespace {

// A no-moves shuffle is checked again this long after it.
constexpr float kRecheckSeconds = 0.5f;

// Where a piece rests: its entity's translation, else where its visual is.
Vec3 RestingPosition(const ecs::World& world, ecs::Entity entity, const GameObject& visual) {
    if (const Translation* place = world.TryGet<Translation>(entity)) {
        return {place->x, place->y, place->z};
    }
    return visual.transform().position();
}

// Grows `chain` at its end, depth first, into the longest path of cells of
// `colour` (diagonal steps included); `budget` bounds the cells looked at.
void GrowChain(const std::vector<int>& colours, int width, int height, int colour,
               std::vector<int>& chain, std::vector<int>& best, int& budget) {
    // Recorded before the budget is spent, so a search cut short still leaves the longest path
    // seen so far.
    if (chain.size() > best.size()) {
        best = chain;
    }
    // The budget is shared by the whole recursion: starting at 3000, at most 3000 calls are made,
    // then each level returns.
    if (--budget <= 0) {
        return;
    }
    for (const int next : NeighbourCells(chain.back(), width, height)) {
        if (colours[static_cast<size_t>(next)] != colour ||
            std::find(chain.begin(), chain.end(), next) != chain.end()) {
            continue;
        }
        chain.push_back(next);
        GrowChain(colours, width, height, colour, chain, best, budget);
        // Undone before the budget is tested, so the caller gets `chain` back as it passed it in,
        // even after an early stop.
        chain.pop_back();
        if (budget <= 0) {
            return;
        }
    }
}

}  // namespace

std::vector<int> Board::SuggestedChain(
    const std::function<bool(const std::vector<int>&)>& advancesGoal) const {
    // Neighbours are worked out from Width and Height but index arrays of CellCount entries, so a
    // shorter board would be read past its end.
    if (!HasBoard() || Width <= 0 || Height <= 0 || CellCount() < Width * Height) {
        return {};
    }
    // The colour of each plain colour tile (-1 elsewhere): what a chain may grow through.
    const ecs::World& world = ecs::World::App();
    std::vector<int> colours(static_cast<size_t>(CellCount()), -1);
    for (int i = 0; i < CellCount(); ++i) {
        const ecs::Entity entity = EntityAt(i);
        // A blocker keeps -1 even when it also carries TileData, so no chain is grown through it.
        if (!world.Has<BlockerData>(entity)) {
            if (const TileData* tile = world.TryGet<TileData>(entity)) {
                colours[static_cast<size_t>(i)] = ToInt(tile->Type);
            }
        }
    }
    constexpr int kMaxMoves = 96;
    // Each move is grown twice with a fresh budget, so 96 moves cost at most 96 x 2 x 3000 =
    // 576,000 GrowChain calls.
    constexpr int kGrowBudget = 3000;
    std::vector<TileUtils::PossibleMove> moves;
    TileUtils::SearchPossibleMoves(TileEntities, TileGos, CellCount(), Width, Height,
                                   [&moves](const TileUtils::PossibleMove& move) {
                                       moves.push_back(move);
                                       return moves.size() >= kMaxMoves;
                                   });
    std::vector<int> best;
    bool bestAdvances = false;
    for (const TileUtils::PossibleMove& move : moves) {
        std::vector<int> chain(move.cells.begin(), move.cells.end());
        std::vector<int> grown = chain;
        int budget = kGrowBudget;
        GrowChain(colours, Width, Height, move.colour, chain, grown, budget);
        // GrowChain extends only the back, so the path is turned round and grown again from its
        // other end. With a colour filling cells 0 to 4 of a single row and a move on 1, 2, 3, the
        // first pass gives 1, 2, 3, 4 and the second 4, 3, 2, 1, 0.
        std::reverse(grown.begin(), grown.end());
        std::vector<int> longest = grown;
        budget = kGrowBudget;
        GrowChain(colours, Width, Height, move.colour, grown, longest, budget);
        // The default argument is an empty function, and calling that would throw, hence the test
        // first.
        const bool advances = advancesGoal && advancesGoal(longest);
        // A chain that advances the goal beats any that does not; between equals only a strictly
        // longer one wins, so the earliest stays on a tie. Lengths 4 (no), 3 (yes), 5 (no) leave
        // the 3 as best, though a later advancing chain of 4 would replace it.
        if (best.empty() || (advances && !bestAdvances) ||
            (advances == bestAdvances && longest.size() > best.size())) {
            best = std::move(longest);
            bestAdvances = advances;
        }
    }
    return best;
}

void Board::CheckPossibleMoves() {
    if (!HasBoard()) {
        return;
    }
    if (HasPossibleMove()) {
        futileShuffles = 0;
        shuffling = false;
        return;
    }
    // The counter goes up once per shuffle and back to zero only when a chain exists or the level
    // resets. Eight failed shuffles are therefore followed by a ninth check that gives up, about 4
    // s after the first if only the timer calls in between.
    if (futileShuffles >= kMaxFutileShuffles) {
        // WaitForShuffle leaves the flag set after a shuffle that gave no chain; left so here, it
        // would hold back the settle for good.
        shuffling = false;
        MarkStuck();
        return;
    }
    ++futileShuffles;
    ShuffleColourTiles();
    WaitForShuffle();
}

void Board::ShuffleColourTiles() {
    ecs::World& world = ecs::World::App();
    std::vector<int> indices;
    for (int i = 0; i < CellCount(); ++i) {
        const ecs::Entity entity = TileEntities[static_cast<size_t>(i)];
        if (!entity.IsNull() && world.Has<TileData>(entity)) {
            indices.push_back(i);
        }
    }
    if (levelInPlay) {
        levelInPlay->Widgets().OnBoardShuffled();
    }
    ListShuffle::Shuffle(indices);
    // Neighbours in the shuffled list trade places, so with five indices two pairs swap and the
    // fifth piece stays. Writing the test as k + 1 < size also keeps an empty list from wrapping
    // below zero.
    for (size_t k = 0; k + 1 < indices.size(); k += 2) {
        const size_t a = static_cast<size_t>(indices[k]);
        const size_t b = static_cast<size_t>(indices[k + 1]);
        GameObject* visualA = TileGos[a];
        GameObject* visualB = TileGos[b];
        // Without both visuals nothing is animated, but the pair still trades cells below.
        if (visualA && visualB) {
            // Where each piece rests: its translation, which differs from
            // where the visual is while the check runs on the first landing
            // of a fall and the other pieces are still moving.
            const Vec3 positionA = RestingPosition(world, TileEntities[a], *visualA);
            const Vec3 positionB = RestingPosition(world, TileEntities[b], *visualB);
            SpriteRenderer* spriteA = visualA->GetComponent<SpriteRenderer>();
            SpriteRenderer* spriteB = visualB->GetComponent<SpriteRenderer>();
            const int orderA = spriteA ? spriteA->sortingOrder : 0;
            const int orderB = spriteB ? spriteB->sortingOrder : 0;
            if (spriteA) {
                spriteA->sortingOrder = 10;
            }
            // A also takes its own order back when its move ends, in case B
            // leaves the board before its move completes.
            Tweens::Move(visualA->transform(), positionB, kShuffleMoveSeconds)
                .OnComplete([spriteA, orderA] {
                    if (spriteA) {
                        spriteA->sortingOrder = orderA;
                    }
                });
            Tweens::Move(visualB->transform(), positionA, kShuffleMoveSeconds)
                .OnComplete([spriteA, spriteB, orderA, orderB] {
                    if (spriteA) {
                        spriteA->sortingOrder = orderA;
                    }
                    if (spriteB) {
                        spriteB->sortingOrder = orderB;
                    }
                });
        }
        // The board's data changes at once while the visuals are still travelling, so
        // HasPossibleMove judges the new layout straight away. The resting positions had to be
        // read before this point, because the translations are exchanged here too.
        const ecs::Entity entityA = TileEntities[a];
        const ecs::Entity entityB = TileEntities[b];
        std::swap(TileEntities[a], TileEntities[b]);
        std::swap(TileGos[a], TileGos[b]);
        TilePosition* cellA = world.TryGet<TilePosition>(entityA);
        TilePosition* cellB = world.TryGet<TilePosition>(entityB);
        if (cellA && cellB) {
            std::swap(*cellA, *cellB);
        }
        Translation* placeA = world.TryGet<Translation>(entityA);
        Translation* placeB = world.TryGet<Translation>(entityB);
        if (placeA && placeB) {
            std::swap(*placeA, *placeB);
        }
    }
    BoardSounds::Play("TileMatch");
    // The check again a little later, owned by the board's routine owner, so
    // that a re-check still due when the game scene closes is dropped with it.
    if (Engine::Exists()) {
        // Due 0.2 s after the pieces' moves end. It runs after a successful shuffle too, which is
        // how futileShuffles gets back to zero. ResetForLevel cancels it by the same owner and
        // name, so these must stay in step.
        Scheduler::Current().Invoke(RoutineOwner(), "CheckPossibleMoves", kRecheckSeconds,
                                    [this] { CheckPossibleMoves(); });
    }
}

void Board::WaitForShuffle() {
    GameObject* owner = Engine::Exists() ? RoutineOwner() : nullptr;
    if (!owner) {
        shuffling = false;  // no scene, so nothing animates
        return;
    }
    shuffling = true;
    // A later shuffle or a reset raises the counter, and the callback of an older sequence then
    // finds a different number and leaves the flag alone.
    const unsigned generation = ++shuffleGeneration;
    // Made after the pieces' moves of the same length, so it ends after them.
    Tweens::MakeSequence(owner)
        .AppendInterval(kShuffleMoveSeconds)
        .AppendCallback([this, generation] {
            // With no chain the flag stays set past 0.3 s, so the board cannot settle in the gap
            // before the re-check at 0.5 s shuffles again.
            if (generation == shuffleGeneration && HasPossibleMove()) {
                shuffling = false;
            }
        });
}

void Board::EnsurePossibleMove() {
    if (!HasBoard() || HasPossibleMove()) {
        return;
    }
    std::vector<int> colourTiles;
    const ecs::World& world = ecs::World::App();
    for (int i = 0; i < CellCount(); ++i) {
        // Cells without a visual are left out because PlacePieces uses every visual without a null
        // test.
        if (world.Has<TileData>(EntityAt(i)) && VisualAt(i)) {
            colourTiles.push_back(i);
        }
    }
    // Copies, since PlacePieces overwrites the arrays: every attempt deals from the built layout,
    // and the same copies restore it if all fail.
    const std::vector<ecs::Entity> builtEntities = TileEntities;
    const std::vector<GameObject*> builtVisuals = TileGos;
    for (int attempt = 0; attempt < kMaxFutileShuffles; ++attempt) {
        // Deal the colour tiles' pieces out again over the same cells.
        std::vector<int> order = colourTiles;
        ListShuffle::Shuffle(order);
        std::vector<ecs::Entity> entities;
        std::vector<GameObject*> visuals;
        // The piece from order[k] goes to colourTiles[k]. With colour tiles on 2, 5, 7 and the
        // order 7, 2, 5, cell 2 gets the piece from 7, cell 5 the one from 2 and cell 7 the one
        // from 5.
        for (const int from : order) {
            entities.push_back(builtEntities[static_cast<size_t>(from)]);
            visuals.push_back(builtVisuals[static_cast<size_t>(from)]);
        }
        PlacePieces(colourTiles, entities, visuals);
        if (HasPossibleMove()) {
            return;
        }
    }
    // Nothing helps: the board stays as it was built.
    std::vector<ecs::Entity> entities;
    std::vector<GameObject*> visuals;
    for (const int cell : colourTiles) {
        entities.push_back(builtEntities[static_cast<size_t>(cell)]);
        visuals.push_back(builtVisuals[static_cast<size_t>(cell)]);
    }
    PlacePieces(colourTiles, entities, visuals);
    MarkStuck();
}

void Board::PlacePieces(const std::vector<int>& cells, const std::vector<ecs::Entity>& entities,
                        const std::vector<GameObject*>& visuals) {
    ecs::World& world = ecs::World::App();
    // The three lists must be equally long, with cells inside the arrays and no null visual.
    // TilePositions must already be filled, as it supplies the resting place.
    for (size_t k = 0; k < cells.size(); ++k) {
        const int cell = cells[k];
        const size_t i = static_cast<size_t>(cell);
        TileEntities[i] = entities[k];
        TileGos[i] = visuals[k];
        if (TilePosition* position = world.TryGet<TilePosition>(entities[k])) {
            *position = PositionOf(cell);
        }
        const Vec3 place = TilePositions[i];
        if (Translation* translation = world.TryGet<Translation>(entities[k])) {
            *translation = {place.x, place.y, place.z};
        }
        visuals[k]->transform().SetPosition(place);
    }
}

void Board::MarkStuck() {
    // Keeps the warning and the event to one per level, until ResetForLevel clears the flag.
    if (stuck) {
        return;
    }
    stuck = true;
    Log::Warning(
        fmt::format("No shuffle gives the {} x {} board a possible chain; it stays as it "
                    "is and the level cannot go on",
                    Width, Height));
    ecs::World::App().Create(BoardStuckEvent{});
}

namespace {

// Runs one collect-and-destroy loop per listed type. The whole entity goes, not just the
// component, so list only types that live on entities of their own.
template <class... C>
void DestroyAllOf(ecs::World& world) {
    (
        [&world] {
            for (const ecs::Entity entity : world.Collect<C>()) {
                world.Destroy(entity);
            }
        }(),
        ...);
}

}  // namespace

void Board::ResetForLevel() {
    ecs::World& world = ecs::World::App();
    DestroyAllOf<ApplyGravityData, FillEmptySlotsData, ResolveBoostersData,
                 ResolveCrusherPowerupEvent, ResolveBombPowerupEvent, ResolveSwapPowerupEvent,
                 ResolveColorBombPowerupEvent, MatchHappenedEvent, TileDestroyedEvent,
                 SlotDestroyedEvent, BlockerDestroyedEvent, CollectibleCollectedEvent,
                 GravityFinishedEvent, BoardStuckEvent>(world);
    settleDue = false;
    runningFallCycles = 0;
    boosterSequenceRunning = false;
    futileShuffles = 0;
    stuck = false;
    // A shuffle's re-check still due belongs to the board before.
    if (pools && Engine::Exists()) {
        Scheduler::Current().CancelInvoke(&pools->gameObject(), "CheckPossibleMoves");
    }
    shuffling = false;
    // CancelInvoke stops the timed check but not a running shuffle sequence; the new number makes
    // that one's callback do nothing.
    ++shuffleGeneration;
}

bool Board::HasPendingBooster() const {
    const ecs::World& world = ecs::World::App();
    for (const ecs::Entity entity : TileEntities) {
        if (world.Has<PendingBoosterData>(entity)) {
            return true;
        }
    }
    return false;
}

TilePools* Board::Pools() {
    // A miss is not remembered, so each call searches again until the scene has pools.
    if (!pools) {
        pools = SceneGraph::Current().FindObjectOfType<TilePools>();
    }
    return pools;
}

ParticlePools* Board::Particles() {
    // Looked up once per built board scene, also when it has none (a search
    // of the whole scene for every destroyed tile costs more than the tile).
    if (!particlesLookedUp) {
        particles = SceneGraph::Current().FindObjectOfType<ParticlePools>();
        // A null result counts as final only once the pools exist, the sign that the board scene
        // is built; before that the next call looks again.
        particlesLookedUp = particles != nullptr || Pools() != nullptr;
    }
    return particles;
}

BoosterEffects* Board::Effects() {
    if (!effectsLookedUp) {
        effects = BoosterEffects::Find();
        effectsLookedUp = effects != nullptr || Pools() != nullptr;
    }
    return effects;
}

GameObject* Board::RoutineOwner() {
    TilePools* scenePools = Pools();
    return scenePools ? &scenePools->gameObject() : nullptr;
}

void Board::Clear() {
    // With the arrays empty HasBoard is false, so a late CheckPossibleMoves returns at once.
    // Settle and shuffle state is left to ResetForLevel.
    Width = Height = 0;
    TileEntities.clear();
    TileGos.clear();
    Slots.clear();
    TilePositions.clear();
    ForgetSceneObjects();
}

void Board::ForgetSceneObjects() {
    pools = nullptr;
    particles = nullptr;
    // Must be cleared along with the pointer, or the next scene's particle pools would never be
    // searched for.
    particlesLookedUp = false;
    effects = nullptr;
    effectsLookedUp = false;
}

}  // namespace tb
