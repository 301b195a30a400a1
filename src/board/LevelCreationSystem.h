#pragma once

#include <optional>

#include "board/Board.h"
#include "model/IRestartable.h"
#include "model/LevelData.h"
#include "platform/core/Math.h"
#include "platform/ecs/System.h"

namespace tb {

class Camera;
class GameObject;
class TilePools;

// Builds the board of the level in play from its record (read once, by the
// level in play) when a CreateLevelEvent arrives, and owns the Board (the per-cell arrays in
// CellIndex order) that the other board systems change in place.
class LevelCreationSystem : public ecs::System, public IRestartable {
  public:
    static constexpr float HorizontalSpacing = 0.0f;
    static constexpr float VerticalSpacing = 0.0f;

    LevelCreationSystem();

    ~LevelCreationSystem() override;

    // Finds the scene's pools and measures one colour tile.
    void Initialize();
    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;
    // Rebuilds the current level's board from fresh pool copies.
    void OnGameRestarted() override;

    Board& GetBoard() { return board; }
    const Board& GetBoard() const { return board; }
    bool HasBoard() const { return board.HasBoard(); }
    const std::optional<tb::LevelData>& LevelData() const { return levelData; }
    // Forgets the board (the scene that held its visuals is gone).
    void ClearBoard();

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

    Board board;
    Camera* mainCamera = nullptr;
    float totalWidth = 0.0f;
    float totalHeight = 0.0f;
    std::optional<tb::LevelData> levelData;
    TilePools* tilePools = nullptr;
    int sceneListener = -1;
};

}  // namespace tb
