/*
 * Builds the board from a level record, either for a creation event or again on a restart, both
 * through CreateLevel. That fills per-cell arrays which share one index, centres the layout, adds
 * backgrounds and slots, has the board ensure a possible move and sets the camera. The cell size
 * measured in Initialize feeds the spacing, the totals and the zoom, so it belongs before the
 * first build. Later build steps read the arrays and the stored record that earlier ones left, so
 * their order matters.
 */
#include "board/LevelCreationSystem.h"

#include <fmt/format.h>

#include "board/ILevelInPlay.h"
#include "board/ObjectPool.h"
#include "board/PieceBehaviours.h"
#include "board/PlayerInputSystem.h"
#include "board/TilePools.h"
#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "model/BoardRequests.h"
#include "model/TransformComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenInsets.h"
#include "platform/render/ScreenShape.h"
#include "platform/render/SpriteRenderer.h"

namespace tb {

LevelCreationSystem::LevelCreationSystem() : ecs::System("LevelCreationSystem") {
    Enabled = false;
}

LevelCreationSystem::~LevelCreationSystem() {
    if (sceneListener >= 0) {
        // The listener captures this, so it must not outlive the system.
        Scenes::RemoveActiveSceneChangedListener(sceneListener);
    }
}

void LevelCreationSystem::OnCreate(ecs::World&) {
    RequireForUpdate<CreateLevelEvent>();
    sceneListener =
        Scenes::AddActiveSceneChangedListener([this](int, int) { board.ForgetSceneObjects(); });
}

void LevelCreationSystem::Initialize() {
    tilePools = board.Pools();
    if (!tilePools) {
        Log::Error("LevelCreationSystem: the scene has no TilePools");
        return;
    }
    // A pooled tile is borrowed only to be measured: sprite size times world scale gives the cell
    // size, so a sprite 2.0 wide at scale 0.5 makes cells 1.0 wide. It goes back to its pool
    // afterwards.
    GameObject* probe = tilePools->GetColorTile(ColorTileType::Color1);
    if (!probe) {
        return;
    }
    if (auto* sprite = probe->GetComponent<SpriteRenderer>()) {
        const Vec3 scale = probe->transform().lossyScale();
        board.SpriteWidth = sprite->size.x * scale.x;
        board.SpriteHeight = sprite->size.y * scale.y;
    }
    ReturnToPool(*probe);
}

void LevelCreationSystem::OnUpdate(ecs::SystemContext& context) {
    mainCamera = Camera::Main();
    std::optional<int> number;
    // Every pending event is consumed, and the last one visited decides the number. The build
    // waits until the loop is over, because it creates entities and adds components in the world
    // being iterated.
    context.World.Each<CreateLevelEvent>([&](ecs::Entity entity, CreateLevelEvent& event) {
        context.Commands.Destroy(entity);
        number = event.Number;
    });
    if (!number) {
        return;
    }
    // The record was read once, by the level in play; the board builds from it.
    const ILevelInPlay* level = board.LevelInPlay();
    const tb::LevelData* record = level ? level->PlayedLevel() : nullptr;
    // A request for any level but the one in play is refused, and the current board stays as it
    // was.
    if (!record || record->Number != *number) {
        Log::Error(fmt::format("Level {} cannot be built: it is not the level in play", *number));
        return;
    }
    CreateLevel(*record);
}

void LevelCreationSystem::OnGameRestarted() {
    if (tilePools) {
        // The pools are reset first, because the rebuild below draws its tiles from them.
        for (ObjectPool* pool : tilePools->gameObject().GetComponentsInChildren<ObjectPool>(true)) {
            pool->Reset();
        }
    }
    if (levelData) {
        // A copy, because CreateLevel assigns its argument to levelData: passing *levelData itself
        // would make source and target the same object.
        const tb::LevelData level = *levelData;
        CreateLevel(level);
    }
}

// Hole entities are created by CreateTiles without a visual, so they are destroyed here directly.
// This must run while TileEntities still lists the old board, before it is cleared or reassigned.
void LevelCreationSystem::ReleaseHoles() {
    ecs::World& world = ecs::World::App();
    for (const ecs::Entity entity : board.TileEntities) {
        if (world.Has<HoleSlotData>(entity)) {
            world.Destroy(entity);
        }
    }
}

void LevelCreationSystem::ClearBoard() {
    ReleaseHoles();
    board.Clear();
    // Without a stored record, a later OnGameRestarted rebuilds nothing.
    levelData.reset();
    tilePools = nullptr;
}

bool LevelCreationSystem::CreateLevel(const tb::LevelData& level) {
    tilePools = board.Pools();
    if (!tilePools) {
        Log::Error(
            fmt::format("Level {} cannot be built: the scene has no tile pools", level.Number));
        return false;
    }
    // Checked before the old cells or levelData are touched, so a refused level leaves both in
    // place. A 9 x 9 board needs exactly 81 cells; the later loops index the record without
    // further checks.
    if (level.Width <= 0 || level.Height <= 0 ||
        level.Tiles.size() !=
            static_cast<size_t>(level.Width) * static_cast<size_t>(level.Height)) {
        Log::Error(fmt::format("Level {} cannot be built: {} cells for a {} x {} board",
                               level.Number, level.Tiles.size(), level.Width, level.Height));
        return false;
    }
    ReleaseHoles();
    board.ResetForLevel();
    // The new board is the player's.
    if (PlayerInputSystem* input = board.Input()) {
        input->UnlockInput();
    }
    levelData = level;
    ecs::World& world = ecs::World::App();
    board.Width = level.Width;
    board.Height = level.Height;
    const size_t cells = static_cast<size_t>(board.Width) * static_cast<size_t>(board.Height);
    // TileEntities is written by index and needs its full size now, with null meaning an empty
    // cell. The other three arrays grow by push_back and must start empty; each ends with one
    // entry per cell.
    board.TileEntities.assign(cells, ecs::NullEntity);
    board.TileGos.clear();
    board.TileGos.reserve(cells);
    board.Slots.clear();
    board.Slots.reserve(cells);
    board.TilePositions.clear();
    board.TilePositions.reserve(cells);

    // CreateTiles lays the cells out from the top left and centring then shifts them; backgrounds
    // and slots copy the shifted positions, so they come after both.
    CreateTiles(world);
    CenterTilesOnScreen(world);
    CreateBackground();
    CreateSlots();
    // The player's first look at the board always has a chain to make.
    board.EnsurePossibleMove();
    ZoomMainCamera();
    return true;
}

GameObject* LevelCreationSystem::CreateTile(const LevelTileData& cell) {
    switch (cell.TileType) {
        case TileType::Color:
            return tilePools->GetColorTile(cell.ColorTileType);
        case TileType::RandomColor:
            return tilePools->GetRandomColorTile(cell.RandomColorTileType);
        case TileType::Blocker:
            return tilePools->GetBlocker(cell.BlockerType);
        case TileType::Collectible:
            return tilePools->GetCollectible(cell.CollectibleType);
        case TileType::Hole:
        case TileType::Empty:
            break;
    }
    // Holes and empty cells both have no visual; CreateTiles tells them apart by their type.
    return nullptr;
}

void LevelCreationSystem::CreateTiles(ecs::World& world) {
    const float stepX = board.SpriteWidth + HorizontalSpacing;
    const float stepY = board.SpriteHeight + VerticalSpacing;
    for (int row = 0; row < board.Height; ++row) {
        for (int column = 0; column < board.Width; ++column) {
            const size_t i = static_cast<size_t>(board.IndexOf(column, row));
            const LevelTileData& cell = levelData->Tiles[i];
            GameObject* visual = CreateTile(cell);
            // Pushed even when null, so that index i names the same cell in all the arrays.
            board.TileGos.push_back(visual);
            // Rows go down the screen, so y falls as the row grows: with steps of 0.5, column 2 of
            // row 3 starts at x 1.0 and y -0.5.
            board.TilePositions.push_back({stepX * static_cast<float>(column),
                                           stepY * static_cast<float>(-row) + 1.0f, 0.0f});
            if (visual) {
                const ecs::Entity entity = TileUtils::EntityOf(visual);
                if (cell.TileType == TileType::Color || cell.TileType == TileType::RandomColor) {
                    // For a random cell, only the tile drawn from the pool tells which colour it
                    // became, so the visual's type goes before the record's.
                    const auto* proxy = visual->GetComponent<TileDataProxy>();
                    world.Add(entity, TileData{proxy ? proxy->Type : cell.ColorTileType});
                } else if (cell.TileType == TileType::Blocker) {
                    const auto* proxy = visual->GetComponent<BlockerDataProxy>();
                    world.Add(entity, BlockerData{proxy ? proxy->Type : cell.BlockerType});
                } else {
                    const auto* proxy = visual->GetComponent<CollectibleDataProxy>();
                    world.Add(entity, CollectibleData{proxy ? proxy->Type : cell.CollectibleType});
                }
                world.Add(entity, TilePosition{column, row});
                board.TileEntities[i] = entity;
                world.Add(entity, Translation{stepX * static_cast<float>(column),
                                              stepY * static_cast<float>(-row), 0.0f});
                world.Add(entity, LocalToWorld{});
            } else if (cell.TileType == TileType::Hole) {
                // A hole needs an entity of its own: a null cell counts as empty, and the fall
                // pass would drop pieces into it. Empty cells do stay null.
                board.TileEntities[i] = world.Create(HoleSlotData{});
            }
        }
    }
    // Measured between the centres of the outer cells, hence one step less than the count: 9
    // columns at a step of 0.5 span 4.0.
    totalWidth = stepX * static_cast<float>(board.Width - 1);
    totalHeight = stepY * static_cast<float>(board.Height - 1);
}

void LevelCreationSystem::CenterTilesOnScreen(ecs::World& world) {
    // Half the height undoes the layout's downward growth from the top row, and the width term
    // lowers wider boards more: 9 columns and a height of 4.0 give -1.17 + 2.0 = 0.83.
    const float offsetY = -0.13f * static_cast<float>(levelData->Width) + 0.5f * totalHeight;
    for (size_t i = 0; i < board.TileGos.size(); ++i) {
        Vec3& position = board.TilePositions[i];
        position = {position.x - 0.5f * totalWidth, position.y + offsetY, position.z};
        if (GameObject* visual = board.TileGos[i]) {
            visual->transform().SetPosition(position);
            // The entity takes the visual's final position, replacing the uncentred one from
            // CreateTiles, so the two agree from the start.
            if (Translation* translation = world.TryGet<Translation>(board.TileEntities[i])) {
                *translation = {position.x, position.y, position.z};
            }
        }
    }
}

void LevelCreationSystem::CreateBackground() {
    for (int row = 0; row < board.Height; ++row) {
        for (int column = 0; column < board.Width; ++column) {
            const size_t i = static_cast<size_t>(board.IndexOf(column, row));
            // Only holes go without a background; an empty cell still gets one, dark or light by
            // the parity of row plus column.
            if (levelData->Tiles[i].TileType == TileType::Hole) {
                continue;
            }
            GameObject* background = (row + column) % 2 == 0 ? tilePools->GetDarkBackgroundTile()
                                                             : tilePools->GetLightBackgroundTile();
            if (background) {
                background->transform().SetPosition(board.TilePositions[i]);
            }
        }
    }
}

void LevelCreationSystem::CreateSlots() {
    for (size_t i = 0; i < levelData->Tiles.size(); ++i) {
        const SlotType type = levelData->Tiles[i].SlotType;
        GameObject* slot = type == SlotType::Normal ? nullptr : tilePools->GetSlot(type);
        // Normal cells push null, so a slot is found under its cell's index.
        board.Slots.push_back(slot);
        if (slot) {
            slot->transform().SetPosition(board.TilePositions[i]);
        }
    }
}

void LevelCreationSystem::ZoomMainCamera() {
    // OnUpdate looks the camera up before it builds; this covers a build that comes by another
    // way.
    if (!mainCamera) {
        mainCamera = Camera::Main();
    }
    if (!mainCamera) {
        return;
    }
    const ScreenSize screen = Engine::Exists() ? Engine::Instance().Screen() : ScreenSize{};
    const ILevelInPlay* level = board.LevelInPlay();
    const GameConfiguration config = level ? level->Configuration() : GameConfiguration{};
    float zoom = config.GetZoomLevel(screen.width, screen.height);
    // A larger zoom shows the board smaller, as the outer centres span 1080 / zoom design pixels.
    // Narrow boards would otherwise get oversized tiles: at a configured zoom of 1.0, six columns
    // span 900 and five about 831.
    if (levelData->Width == 6) {
        zoom *= 1.2f;
    } else if (levelData->Width == 5) {
        zoom *= 1.3f;
    }
    // A one-column board has no width between outer centres; keep one cell visible.
    const float visibleWidth = totalWidth > 0.0f ? totalWidth : board.SpriteWidth;
    // The zoom is the share of the design width (1080) the outer centres
    // span; on a screen of another shape the board keeps that size in
    // reference pixels, and the game screen then fits it between its widgets
    // (BoardFraming.h), smaller where it must be.
    board.DesignPixelsPerUnit = ScreenShape::kDesignWidth / (zoom * visibleWidth);
    // An orthographic size is half the visible height in world units: a usable height of 1920 at
    // 120 pixels per unit gives 8.
    mainCamera->orthographicSize = ScreenInsets::UsableHeight() / (2 * board.DesignPixelsPerUnit);
}

// Null when there is no engine or no LevelCreationSystem, so callers must check the result.
Board* BoardInPlay() {
    if (!Engine::Exists()) {
        return nullptr;
    }
    LevelCreationSystem* creation = Engine::Instance().Systems().Get<LevelCreationSystem>();
    return creation ? &creation->GetBoard() : nullptr;
}

}  // namespace tb
