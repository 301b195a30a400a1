#pragma once

#include <optional>
#include <vector>

#include "board/ILevelInPlay.h"
#include "model/IRestartable.h"
#include "model/LevelData.h"
#include "platform/core/Math.h"
#include "platform/ecs/System.h"

namespace tb {

class Camera;
class GameObject;
class TilePools;

// Builds the board of a level from its record when a CreateLevelEvent
// arrives, and owns the per-cell board arrays (index = row × Width + column)
// that the other board systems change in place.
class LevelCreationSystem : public ecs::System, public IRestartable {
  public:
    static constexpr float HorizontalSpacing = 0.0f;
    static constexpr float VerticalSpacing = 0.0f;

    LevelCreationSystem();

    int Width = 0;
    int Height = 0;
    std::vector<ecs::Entity> TileEntities;
    std::vector<GameObject*> TileGos;
    std::vector<GameObject*> Slots;
    std::vector<Vec3> TilePositions;

    // Finds the scene's pools and measures one colour tile.
    void Initialize();
    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;
    // Rebuilds the current level's board from fresh pool copies.
    void OnGameRestarted() override;

    float GetSpriteHeight() const { return spriteHeight; }
    float GetSpriteWidth() const { return spriteWidth; }
    bool HasBoard() const { return !TileEntities.empty(); }
    const std::optional<tb::LevelData>& LevelData() const { return levelData; }
    // Forgets the board (the scene that held its visuals is gone).
    void ClearBoard();

    // The level being played, set by its screen while the level is open;
    // null when none is (tests that build boards without a screen).
    ILevelInPlay* LevelInPlay() const { return levelInPlay; }
    void SetLevelInPlay(ILevelInPlay* level) { levelInPlay = level; }

    // Builds the board of the record (used by the run and by tests).
    bool CreateLevel(const tb::LevelData& level);

  private:
    void CreateTiles(ecs::World& world);
    GameObject* CreateTile(const LevelTileData& cell);
    void CenterTilesOnScreen(ecs::World& world);
    void CreateBackground();
    void CreateSlots();
    void ZoomMainCamera();
    // Hole entities have no visual whose pool would remove them.
    void ReleaseHoles();

    Camera* mainCamera = nullptr;
    float spriteWidth = 1.0f;
    float spriteHeight = 1.0f;
    float totalWidth = 0.0f;
    float totalHeight = 0.0f;
    std::optional<tb::LevelData> levelData;
    TilePools* tilePools = nullptr;
    ILevelInPlay* levelInPlay = nullptr;
};

}  // namespace tb
