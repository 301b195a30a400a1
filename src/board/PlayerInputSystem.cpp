/*
 * Turns pointer gestures into a chain of same-coloured neighbouring tiles and, on release, into
 * the requests that clear them and drop the rest. OnUpdate feeds each gesture event to
 * OnMouseDown, OnMouseDrag and OnMouseUp, which share selectedTiles, the line links drawn between
 * them and lastSegmentPos, where the next link starts. An accepted chain sets inputLocked, and no
 * gesture is read again until something clears it. Initialize has to run for each new game, while
 * ForgetSceneObjects drops pointers when the active scene changes.
 */
#include "board/PlayerInputSystem.h"

#include <cmath>
#include <numbers>

#include "board/Board.h"
#include "board/BoardSounds.h"
#include "board/ILevelInPlay.h"
#include "board/ParticlePools.h"
#include "board/PieceBehaviours.h"
#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "model/BoardEvents.h"
#include "model/BoardRequests.h"
#include "model/GameplayConstants.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scenes.h"
#include "platform/haptics/Haptics.h"
#include "platform/input/Pointer.h"
#include "platform/physics/Physics2D.h"
#include "platform/render/Camera.h"

namespace tb {

namespace {

// A null visual or one without a PieceAnimator is passed over, so callers need not check either.
void Trigger(GameObject* visual, const char* trigger) {
    if (!visual) {
        return;
    }
    if (auto* animator = visual->GetComponent<PieceAnimator>()) {
        animator->SetTrigger(trigger);
    }
}

// Null when the visual's entity has no TilePosition. The result points into the world's own
// component, so it shows the cell as it is now, not a copy.
const TilePosition* CellOf(const ecs::World& world, const GameObject* visual) {
    return world.TryGet<TilePosition>(TileUtils::EntityOf(visual));
}

}  // namespace

// The system starts disabled and does nothing until it is enabled from outside.
PlayerInputSystem::PlayerInputSystem(Board& board)
    : ecs::System("PlayerInputSystem"), board(board) {
    Enabled = false;
    RunEveryFrame = true;
    PendingBoosterTiles.reserve(8);
    selectedTiles.reserve(8);
    lineSegments.reserve(8);
}

PlayerInputSystem::~PlayerInputSystem() {
    // The listener captures this, so it must go before the object does. The index stays -1 if
    // OnCreate never ran, and then there is nothing to remove.
    if (sceneListener >= 0) {
        Scenes::RemoveActiveSceneChangedListener(sceneListener);
    }
}

void PlayerInputSystem::OnCreate(ecs::World&) {
    // Both archetypes are built once here and reused by OnMouseUp for each accepted chain.
    applyGravityArchetype = ecs::Archetype::Of<ApplyGravityData>();
    matchHappenedArchetype = ecs::Archetype::Of<MatchHappenedEvent>();
    tileLayer = Layers::GetMask({"Tile"});
    sceneListener =
        Scenes::AddActiveSceneChangedListener([this](int, int) { ForgetSceneObjects(); });
}

// Only drops the pointers: the objects went with their scene, so sending them triggers or
// destroying them here would touch dead objects. With mainCamera null, HitTest asks Camera::Main()
// until Initialize runs again.
void PlayerInputSystem::ForgetSceneObjects() {
    selectedTiles.clear();
    lineSegments.clear();
    PendingBoosterTiles.clear();
    isDraggingInput = false;
    mainCamera = nullptr;
}

void PlayerInputSystem::Initialize() {
    mainCamera = Camera::Main();
    inputLocked = false;
    isDraggingInput = false;
    isBoosterExploding = false;
    isBoosterChainResolving = false;
    // Held tiles return to Idle before the list is cleared, since afterwards nothing remembers
    // which ones were pressed. Inactive tiles are skipped.
    for (GameObject* visual : selectedTiles) {
        if (visual->activeInHierarchy()) {
            Trigger(visual, Idle);
        }
    }
    selectedTiles.clear();
    DestroySelectionLine();
    PendingBoosterTiles.clear();
}

void PlayerInputSystem::OnUpdate(ecs::SystemContext&) {
    if (inputLocked) {
        return;
    }
    const ILevelInPlay* level = board.LevelInPlay();
    // Returning here leaves a held chain as it is, so it is still selected when the popup closes.
    if (level && (level->OpenPopupCount() > 0 || level->IsPlayingEndGameSequence())) {
        return;
    }
    // Only gestures begun on the board: a press on a button or a popup is
    // the UI's for its whole life, in this frame and later ones.
    const PointerView pointer = Pointer::World();
    if (pointer.events.empty()) {
        if (isDraggingInput) {
            OnMouseDrag(pointer.position);  // pieces may move under a pointer held still
        }
        return;
    }
    // One by one, in order: several presses can arrive in one slow frame.
    for (const GestureEvent& item : pointer.events) {
        if (inputLocked) {
            break;  // a released chain is resolving; what follows is not for it
        }
        const Vec2 position = item.event.position;
        switch (item.event.kind) {
            case PointerEvent::Kind::Down:
                OnMouseDown(position);
                break;
            case PointerEvent::Kind::Move:
                if (isDraggingInput) {
                    OnMouseDrag(position);
                }
                break;
            case PointerEvent::Kind::Up:
                // The finger may lift over a tile that no Move event reported, so the release
                // position is dragged over first and that tile can still join the chain.
                if (isDraggingInput) {
                    OnMouseDrag(position);
                }
                OnMouseUp();
                break;
        }
    }
}

// Gives the first collider found on the Tile layer, or null when there is no camera, no hit or no
// Tile component. It works through the fallback camera if Initialize has not set one.
Tile* PlayerInputSystem::HitTest(Vec2 screenPosition) const {
    Camera* camera = mainCamera ? mainCamera : Camera::Main();
    if (!camera) {
        return nullptr;
    }
    const Vec3 world = camera->ScreenToWorld(screenPosition);
    const int hits = Physics2D::OverlapPointNonAlloc(world.XY(), raycastResults, tileLayer);
    if (hits <= 0) {
        return nullptr;
    }
    return raycastResults[0]->gameObject().GetComponent<Tile>();
}

void PlayerInputSystem::OnMouseDown(Vec2 screenPosition) {
    Tile* tile = HitTest(screenPosition);
    // A press while a chain is already held is ignored, so a second press cannot restart it with
    // another colour.
    if (!tile || !selectedTiles.empty()) {
        return;
    }
    const TileData* data =
        ecs::World::App().TryGet<TileData>(TileUtils::EntityOf(&tile->gameObject()));
    if (!data) {
        return;
    }
    // The first tile fixes the colour for the whole chain; OnMouseDrag compares later tiles with
    // it.
    selectedType = data->Type;
    selectedTiles.push_back(&tile->gameObject());
    isDraggingInput = true;
    lastSegmentPos = tile->transform().localPosition;
    Trigger(&tile->gameObject(), Pressed);
    BoardSounds::Play("Connect");
}

void PlayerInputSystem::OnMouseDrag(Vec2 screenPosition) {
    Tile* tile = HitTest(screenPosition);
    if (!tile || selectedTiles.empty()) {
        return;
    }
    const ecs::World& world = ecs::World::App();
    GameObject* visual = &tile->gameObject();
    const TileData* data = world.TryGet<TileData>(TileUtils::EntityOf(visual));
    const TilePosition* cell = CellOf(world, visual);
    const TilePosition* lastCell = CellOf(world, selectedTiles.back());
    // Diagonal neighbours count: from cell (2,2) the chain may go on to (3,3), but not to (4,2),
    // where the X difference is 2. The distance is measured from the last tile, not the first.
    if (!data || !cell || !lastCell || data->Type != selectedType ||
        std::abs(cell->X - lastCell->X) >= 2 || std::abs(cell->Y - lastCell->Y) >= 2) {
        return;
    }
    // A tile can be in the chain only once. With A, B, C held, moving back to B drops C, while
    // moving to A does nothing. Resting on C also ends here, which makes the repeated drag calls
    // of a still pointer harmless.
    const auto found = std::find(selectedTiles.begin(), selectedTiles.end(), visual);
    if (found != selectedTiles.end()) {
        // Step back: only onto the second-to-last tile.
        if (selectedTiles.size() < 2 || visual != selectedTiles[selectedTiles.size() - 2]) {
            return;
        }
        Trigger(selectedTiles.back(), Idle);
        selectedTiles.pop_back();
        // A link whose prefab could not be instantiated was never added, so the list may be empty
        // although the chain has two tiles.
        if (!lineSegments.empty()) {
            GameObject::Destroy(*lineSegments.back());
            lineSegments.pop_back();
        }
        // The next link must start from the tile that is now last, not from the one just dropped.
        lastSegmentPos = selectedTiles.back()->transform().localPosition;
        return;
    }
    GameObject* previous = selectedTiles.back();
    selectedTiles.push_back(visual);
    Trigger(visual, Pressed);
    const Vec3 end = visual->transform().localPosition;
    CreateLineSegment(lastSegmentPos, end);
    lastSegmentPos = end;
    if (selectedTiles.size() > 1) {
        const TilePosition* previousCell = CellOf(world, previous);
        if (previousCell) {
            // A link that stays in the same column counts as DiagonalRight, as does one towards a
            // smaller X. The last link added decides the value sent with the gravity request.
            lastMoveDirection = previousCell->X >= cell->X ? MoveDirection::DiagonalRight
                                                           : MoveDirection::DiagonalLeft;
        }
    }
    BoardSounds::Play("Connect");
}

void PlayerInputSystem::CreateLineSegment(Vec3 start, Vec3 end) {
    GameObject* segment = Resources::Instantiate(LinePrefabPath);
    if (!segment) {
        return;
    }
    Transform& t = segment->transform();
    t.SetPosition({start.x, start.y + 1.0f, start.z});
    const Vec3 delta = end - start;
    // Turn the local up axis onto the link.
    t.localRotation =
        static_cast<float>(std::atan2(delta.y, delta.x) * 180.0 / std::numbers::pi) - 90.0f;
    // The y scale is twice the distance between the tiles: a link 1.5 long is scaled to 3.
    t.localScale = {2.0f, 2.0f * delta.Length(), 1.0f};
    if (auto* fit = segment->GetComponent<SelectionLineSegment>()) {
        fit->Fit();
    }
    lineSegments.push_back(segment);
}

void PlayerInputSystem::DestroySelectionLine() {
    for (GameObject* segment : lineSegments) {
        if (segment && !segment->IsDestroyed()) {
            GameObject::Destroy(*segment);
        }
    }
    lineSegments.clear();
}

void PlayerInputSystem::OnMouseUp() {
    isDraggingInput = false;
    ecs::World& world = ecs::World::App();
    // A chain that is too short, or a release with no board, skips to the clean-up at the end:
    // tiles go back to Idle and nothing is destroyed.
    if (static_cast<int>(selectedTiles.size()) >= GameplayConstants::NumTilesNeededForMatch &&
        board.HasBoard()) {
        inputLocked = true;
        ++acceptedChains;
        Haptics::Vibrate("tick", kChainHapticMs);
        std::vector<int> indices;
        indices.reserve(8);
        bool firstBoosterFound = false;
        int matchIndex = 0;
        // Sorts the chain into three groups. With five tiles of which two are boosters, three
        // indices are destroyed now, the first booster is marked pending and the second waits in
        // PendingBoosterTiles. matchIndex ends on the last plain tile.
        for (GameObject* visual : selectedTiles) {
            const ecs::Entity entity = TileUtils::EntityOf(visual);
            const TilePosition* cell = world.TryGet<TilePosition>(entity);
            if (!cell) {
                continue;
            }
            const int i = board.IndexOf(*cell);
            if (!world.Has<BoosterData>(entity)) {
                indices.push_back(i);
                matchIndex = i;
            } else if (!firstBoosterFound) {
                firstBoosterFound = true;
                world.Add(entity, PendingBoosterData{});
            } else {
                // A further booster stays on the board to go off after the
                // first: destroyed with the plain tiles, it would never go off.
                PendingBoosterTiles.push_back(entity);
            }
        }
        ILevelInPlay* played = board.LevelInPlay();
        if (played) {
            played->SetLastChainTile(&selectedTiles.back()->transform());
        }
        // The level's size is used when there is one, the board's own otherwise.
        const LevelData* level = played && played->LevelData() ? &*played->LevelData() : nullptr;
        TileUtils::DestroyTiles(indices, board.TileEntities, board.TileGos, board.Slots,
                                board.Particles(), level ? level->Width : board.Width,
                                level ? level->Height : board.Height);
        // A last tile destroyed with the chain is back in its pool, where a
        // refill may take it again: it is no booster target any more.
        if (played && !selectedTiles.back()->activeInHierarchy()) {
            played->SetLastChainTile(nullptr);
        }
        bool containedBooster = false;
        for (GameObject* visual : selectedTiles) {
            containedBooster =
                containedBooster || world.Has<BoosterData>(TileUtils::EntityOf(visual));
        }
        isBoosterExploding = containedBooster || firstBoosterFound;
        const ecs::Entity request = world.Create(applyGravityArchetype);
        // The count covers the whole chain, boosters included, not just the destroyed tiles.
        world.Set(request, ApplyGravityData{static_cast<int32_t>(selectedTiles.size()), matchIndex,
                                            lastMoveDirection});
        world.Create(matchHappenedArchetype);
        if (indices.empty() && firstBoosterFound) {
            // A chain of boosters only leaves no cell empty, so no fall ends
            // to set the first one off: it is asked for at once.
            world.Create(ResolveBoostersData{});
        }
    }
    // Reached by accepted and dropped chains alike. Tiles still active, such as boosters left on
    // the board, stop looking pressed; inactive ones are left alone.
    for (GameObject* visual : selectedTiles) {
        if (visual->activeInHierarchy()) {
            Trigger(visual, Idle);
        }
    }
    selectedTiles.clear();
    DestroySelectionLine();
}

}  // namespace tb
