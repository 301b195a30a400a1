/*
 * Carries out the armed powerups: crusher, bomb, colour bomb and swap. The shared OnUpdate takes
 * the arming events that a subclass names in CollectEvents, locks chain input and then calls that
 * subclass's ResolvePowerup frame after frame until the player picks a valid target. The subclass
 * plays its effect, changes the board and calls OnResolvedPowerup, which asks for gravity, unlocks
 * the input and informs the level. A tap on nothing useful spends nothing, so the powerup stays
 * armed until it is used or Disarm is called.
 */
#include "board/PowerupResolutionSystem.h"

#include "board/Board.h"
#include "board/BoosterEffects.h"
#include "board/ILevelInPlay.h"
#include "board/ParticlePools.h"
#include "board/PieceBehaviours.h"
#include "board/PlayerInputSystem.h"
#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "model/BoardRequests.h"
#include "model/TransformComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/engine/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/tweens/Tween.h"

namespace tb {

namespace {

// The board index of the piece a visual shows, or -1 when it is none of the board's.
int CellIndexOf(const ecs::World& world, const GameObject* visual, const tb::Board& board) {
    const TilePosition* cell = world.TryGet<TilePosition>(TileUtils::EntityOf(visual));
    // Contains is asked first, so a piece whose cell lies off the board gives -1 instead of an
    // index that belongs to another cell.
    return cell && board.Contains(*cell) ? board.IndexOf(*cell) : -1;
}

}  // namespace

// Starts disabled, like the chain input, and must be enabled from outside before an arming event
// is noticed.
PowerupResolutionSystem::PowerupResolutionSystem(tb::Board& playedBoard, std::string name)
    : ecs::System(std::move(name)), board(playedBoard) {
    Enabled = false;
    RunEveryFrame = true;
}

void PowerupResolutionSystem::OnCreate(ecs::World&) {
    tileLayer = Layers::GetMask({"Tile"});
    slotLayer = Layers::GetMask({"Slot"});
    blockerLayer = Layers::GetMask({"Blocker"});
}

void PowerupResolutionSystem::Initialize() {
    mainCamera = Camera::Main();
    Reset();
}

// Null while the board is not set up. The resolvers take that as "not yet" and leave the powerup
// armed.
tb::Board* PowerupResolutionSystem::BoardInUse() const {
    return board.HasBoard() ? &board : nullptr;
}

PlayerInputSystem* PowerupResolutionSystem::Input() const {
    return board.Input();
}

ParticlePools* PowerupResolutionSystem::Particles() const {
    return board.Particles();
}

void PowerupResolutionSystem::OnUpdate(ecs::SystemContext& context) {
    // Events are taken before the popup check below, so a powerup armed while a popup is open is
    // not lost: isResolvingPowerup remembers it until the board is in reach.
    CollectEvents(context.World, events);
    for (const ecs::Entity event : events) {
        // A second event while armed only arms it again.
        context.Commands.Destroy(event);
        if (PlayerInputSystem* input = Input()) {
            // Keeps the tap that aims the powerup from also starting a chain. OnResolvedPowerup
            // and Disarm release the lock.
            input->inputLocked = true;
        }
        isResolvingPowerup = true;
    }
    // While a popup is up or the level's end plays, the board is not in
    // reach: the armed powerup waits.
    const ILevelInPlay* level = board.LevelInPlay();
    if (level && (level->OpenPopupCount() > 0 || level->IsPlayingEndGameSequence())) {
        return;
    }
    if (isResolvingPowerup) {
        ResolvePowerup(context.World);
    }
}

bool PowerupResolutionSystem::Disarm(ecs::World& world) {
    // An arming event not yet taken goes too: it would arm the powerup again.
    std::vector<ecs::Entity> pending;
    CollectEvents(world, pending);
    for (const ecs::Entity event : pending) {
        world.Destroy(event);
    }
    // Noted before Reset runs. An event still waiting counts as armed too, so the caller gets true
    // even when OnUpdate never saw it.
    const bool wasArmed = isResolvingPowerup || !pending.empty();
    // Only a taken event has locked the input. Unlocking for one that was merely pending could
    // release a lock that belongs to a chain still resolving.
    if (isResolvingPowerup) {
        if (PlayerInputSystem* input = Input()) {
            input->inputLocked = false;
        }
    }
    Reset();
    return wasArmed;
}

void PowerupResolutionSystem::OnResolvedPowerup(ecs::World& world) {
    // Length 0 and index 0, because no chain stands behind this fall.
    world.Create(ApplyGravityData{0, 0, MoveDirection::Vertical});
    if (PlayerInputSystem* input = Input()) {
        input->inputLocked = false;
    }
    isResolvingPowerup = false;
    // The level is told last, when the flag and the input lock are already cleared, so whatever it
    // does in response finds the powerup finished.
    if (ILevelInPlay* level = board.LevelInPlay()) {
        level->OnPowerupResolved();
    }
}

// Only the first collider on the given layers is considered; null means no camera or no hit.
GameObject* PowerupResolutionSystem::HitTest(int layerMask) const {
    Camera* camera = mainCamera ? mainCamera : Camera::Main();
    if (!camera) {
        return nullptr;
    }
    // Where the board last saw the pointer: a press the UI took is not the board's.
    const Vec3 point = camera->ScreenToWorld(Pointer::World().position);
    const int hits = Physics2D::OverlapPointNonAlloc(point.XY(), raycastResults, layerMask);
    return hits > 0 ? &raycastResults[0]->gameObject() : nullptr;
}

GameObject* PowerupResolutionSystem::TappedTile() const {
    // True only in the frame the press begins, so holding the pointer down does not keep aiming.
    // Used by the bomb and the colour bomb.
    if (!Pointer::World().wentDown || !BoardInUse()) {
        return nullptr;
    }
    GameObject* hit = HitTest(tileLayer);
    return hit && hit->GetComponent<Tile>() ? hit : nullptr;
}

// Crusher ---------------------------------------------------------------

void CrusherPowerupResolutionSystem::CollectEvents(const ecs::World& world,
                                                   std::vector<ecs::Entity>& out) const {
    world.CollectInto<ResolveCrusherPowerupEvent>(out);
}

void CrusherPowerupResolutionSystem::ResolvePowerup(ecs::World& world) {
    tb::Board* board = BoardInUse();
    if (!Pointer::World().wentDown || !board) {
        return;
    }
    BoosterEffects* effects = BoosterEffects::Find();
    // Layers are tried in the order tile, slot, blocker, so a tile lying over a slot takes the
    // blow. The first layer with a hit decides: if that object fails its check, the method returns
    // without trying the next layer and the crusher stays armed.
    if (GameObject* hit = HitTest(tileLayer)) {
        const int idx = CellIndexOf(world, hit, *board);
        if (!hit->GetComponent<Tile>() || idx < 0) {
            return;
        }
        if (effects) {
            // The effect's position is read before the destruction, after which the visual may be
            // back in its pool.
            effects->PlayCrusher(hit->transform().position());
        }
        TileUtils::DestroyTile(idx, board->TileEntities, board->TileGos, board->Slots, Particles(),
                               true);
        OnResolvedPowerup(world);
        return;
    }
    if (GameObject* hit = HitTest(slotLayer)) {
        if (!hit->GetComponent<Slot>()) {
            return;
        }
        if (effects) {
            effects->PlayCrusher(hit->transform().position());
        }
        // A slot is passed as its visual, not by index, so this branch needs no cell lookup.
        TileUtils::DestroySlot(hit, board->Slots, board->TilePositions, Particles());
        OnResolvedPowerup(world);
        return;
    }
    if (GameObject* hit = HitTest(blockerLayer)) {
        const int idx = CellIndexOf(world, hit, *board);
        if (!hit->GetComponent<Blocker>() || idx < 0) {
            return;
        }
        if (effects) {
            effects->PlayCrusher(hit->transform().position());
        }
        TileUtils::DestroyBlocker(idx, board->TileEntities, board->TileGos, Particles());
        OnResolvedPowerup(world);
    }
}

// Bomb ------------------------------------------------------------------

void BombPowerupResolutionSystem::CollectEvents(const ecs::World& world,
                                                std::vector<ecs::Entity>& out) const {
    world.CollectInto<ResolveBombPowerupEvent>(out);
}

void BombPowerupResolutionSystem::ResolvePowerup(ecs::World& world) {
    GameObject* hit = TappedTile();
    tb::Board* board = BoardInUse();
    const int centre = hit && board ? CellIndexOf(world, hit, *board) : -1;
    // Covers no tap, no board and a piece that is not on this board alike; the bomb stays armed.
    if (centre < 0) {
        return;
    }
    const TilePosition cell = board->PositionOf(centre);
    // The tapped cell and its row, then the row above, then the row below.
    constexpr int kOffsets[9][2] = {{0, 0},  {-1, 0}, {1, 0}, {-1, -1}, {0, -1},
                                    {1, -1}, {-1, 1}, {0, 1}, {1, 1}};
    std::vector<int> list;
    list.reserve(9);
    // Cells beyond the edge are left out, so a tap in a corner keeps four of the nine and one on a
    // straight edge six.
    for (const auto& [dx, dy] : kOffsets) {
        if (board->Contains(cell.X + dx, cell.Y + dy)) {
            list.push_back(board->IndexOf(cell.X + dx, cell.Y + dy));
        }
    }
    if (BoosterEffects* effects = BoosterEffects::Find()) {
        // The blast is placed at the cell's own position, which holds even if the tapped visual is
        // off its place.
        effects->PlayBomb(board->TilePositions[static_cast<size_t>(centre)]);
    }
    TileUtils::DestroyTiles(list, board->TileEntities, board->TileGos, board->Slots, Particles(),
                            board->Width, board->Height);
    OnResolvedPowerup(world);
}

// Colour bomb -----------------------------------------------------------

void ColorBombPowerupResolutionSystem::CollectEvents(const ecs::World& world,
                                                     std::vector<ecs::Entity>& out) const {
    world.CollectInto<ResolveColorBombPowerupEvent>(out);
}

void ColorBombPowerupResolutionSystem::ResolvePowerup(ecs::World& world) {
    GameObject* hit = TappedTile();
    tb::Board* board = BoardInUse();
    if (!hit || !board) {
        return;
    }
    const TileData* data = world.TryGet<TileData>(TileUtils::EntityOf(hit));
    // A piece without TileData has no colour to match, so tapping it does not spend the colour
    // bomb.
    if (!data) {
        return;
    }
    const ColorTileType colour = data->Type;
    std::vector<int> list;
    list.reserve(16);
    std::vector<Vec3> targets;
    // Goes through the entire board, not just the neighbours of the tap. Entities lacking a colour
    // or a cell are skipped. list and targets grow together, so entry n of each describes the same
    // tile.
    for (const ecs::Entity entity : board->TileEntities) {
        const TileData* tile = world.TryGet<TileData>(entity);
        const TilePosition* cell = world.TryGet<TilePosition>(entity);
        if (tile && cell && tile->Type == colour && board->Contains(*cell)) {
            const int idx = board->IndexOf(*cell);
            list.push_back(idx);
            targets.push_back(board->TilePositions[static_cast<size_t>(idx)]);
        }
    }
    if (BoosterEffects* effects = BoosterEffects::Find()) {
        effects->PlayColorBomb(hit->transform().position(), targets, colour);
    }
    // Destroyed in one call after the scan, so TileEntities is not changed while it is being
    // walked.
    TileUtils::DestroyTiles(list, board->TileEntities, board->TileGos, board->Slots, Particles(),
                            board->Width, board->Height);
    OnResolvedPowerup(world);
}

// Swap ------------------------------------------------------------------

void SwapPowerupResolutionSystem::CollectEvents(const ecs::World& world,
                                                std::vector<ecs::Entity>& out) const {
    world.CollectInto<ResolveSwapPowerupEvent>(out);
}

// Clearing through MarkFirstTile, instead of setting tileA to null directly, also sends the held
// tile back to Idle.
void SwapPowerupResolutionSystem::Reset() {
    PowerupResolutionSystem::Reset();
    isDragging = false;
    MarkFirstTile(nullptr);
    tileB = nullptr;
}

void SwapPowerupResolutionSystem::MarkFirstTile(GameObject* tile) {
    // The chosen tile shows it is held, as a chain's tiles do.
    if (tileA && tileA != tile && tileA->activeInHierarchy()) {
        if (auto* animator = tileA->GetComponent<PieceAnimator>()) {
            animator->SetTrigger(PlayerInputSystem::Idle);
        }
    }
    if (tile && tile != tileA) {
        if (auto* animator = tile->GetComponent<PieceAnimator>()) {
            animator->SetTrigger(PlayerInputSystem::Pressed);
        }
    }
    tileA = tile;
}

void SwapPowerupResolutionSystem::ResolvePowerup(ecs::World& world) {
    // Either a drag from one tile onto another, or a tap on one and then a
    // tap on the other; a second tap on the chosen tile lets it go.
    if (tileA && !tileA->activeInHierarchy()) {
        MarkFirstTile(nullptr);
    }
    const PointerView pointer = Pointer::World();
    if (pointer.wentDown) {
        GameObject* hit = HitTest(tileLayer);
        if (hit && !hit->GetComponent<Tile>()) {
            hit = nullptr;
        }
        // The second tap of a tap-tap swap. The two tiles need not be neighbours or share a
        // colour.
        if (hit && tileA && hit != tileA) {
            tileB = hit;
            SwapTiles(world);
            return;
        }
        isDragging = hit != nullptr;
        // Tapping A chooses it, tapping A again lets it go, and tapping an empty place also clears
        // the choice.
        MarkFirstTile(hit == tileA ? nullptr : hit);
        if (!tileA) {
            isDragging = false;
        }
    }
    // Lifting ends the drag but keeps tileA, which is what allows a second tap to finish the swap.
    // A press and release within one frame therefore counts as a tap.
    if (pointer.wentUp) {
        isDragging = false;
        return;
    }
    if (!isDragging || !tileA) {
        return;
    }
    // While the pointer is held, the first other tile it reaches becomes the partner; the swap
    // does not wait for the release.
    GameObject* hit = HitTest(tileLayer);
    if (hit && hit != tileA && hit->GetComponent<Tile>()) {
        tileB = hit;
        SwapTiles(world);
    }
}

void SwapPowerupResolutionSystem::SwapTiles(ecs::World& world) {
    tb::Board* board = BoardInUse();
    const ecs::Entity a = TileUtils::EntityOf(tileA);
    const ecs::Entity b = TileUtils::EntityOf(tileB);
    TilePosition* cellA = world.TryGet<TilePosition>(a);
    TilePosition* cellB = world.TryGet<TilePosition>(b);
    if (!board || !cellA || !cellB) {
        // Not two pieces of this board: wait for another drag.
        tileB = nullptr;
        return;
    }
    if (!board->Contains(*cellA) || !board->Contains(*cellB)) {
        tileB = nullptr;
        return;
    }
    // Both indices are worked out before the cells are exchanged below; afterwards they would come
    // out the wrong way round.
    const int ia = board->IndexOf(*cellA);
    const int ib = board->IndexOf(*cellB);

    // Both places are read before either tween starts, so each tile heads for where the other one
    // stood.
    const Vec3 positionA = tileA->transform().position();
    const Vec3 positionB = tileB->transform().position();
    SpriteRenderer* spriteA = tileA->GetComponent<SpriteRenderer>();
    SpriteRenderer* spriteB = tileB->GetComponent<SpriteRenderer>();
    const int orderA = spriteA ? spriteA->sortingOrder : 0;
    const int orderB = spriteB ? spriteB->sortingOrder : 0;
    if (spriteA) {
        spriteA->sortingOrder = 10;  // drawn on top while it moves
    }
    Tweens::Move(tileA->transform(), positionB, MoveSeconds);
    Tweens::Move(tileB->transform(), positionA, MoveSeconds)
        .OnComplete([spriteA, spriteB, orderA, orderB] {
            // Each tile takes the drawing order of the cell it moved into.
            if (spriteA) {
                spriteA->sortingOrder = orderB;
            }
            if (spriteB) {
                spriteB->sortingOrder = orderA;
            }
        });

    // The board's data changes at once, while the visuals take MoveSeconds to follow. Entities,
    // visuals and cells must change together: if A is at index 3 and B at 12, entry 12 then holds
    // A's entity and visual, and A's TilePosition names cell 12. Leaving one out would make later
    // lookups by index or by cell disagree.
    std::swap(board->TileEntities[static_cast<size_t>(ia)],
              board->TileEntities[static_cast<size_t>(ib)]);
    std::swap(board->TileGos[static_cast<size_t>(ia)], board->TileGos[static_cast<size_t>(ib)]);
    std::swap(*cellA, *cellB);
    Translation* placeA = world.TryGet<Translation>(a);
    Translation* placeB = world.TryGet<Translation>(b);
    // Exchanged only when both entities have one, so neither ends up with half a swap.
    if (placeA && placeB) {
        std::swap(*placeA, *placeB);
    }
    if (BoosterEffects* effects = BoosterEffects::Find()) {
        effects->PlaySwap(positionA, positionB);
    }
    OnResolvedPowerup(world);
}

void SwapPowerupResolutionSystem::OnResolvedPowerup(ecs::World& world) {
    // The base ends the powerup first; then the choice is cleared, so the next swap starts with no
    // tile held over from this one.
    PowerupResolutionSystem::OnResolvedPowerup(world);
    isDragging = false;
    MarkFirstTile(nullptr);
    tileB = nullptr;
}

}  // namespace tb
