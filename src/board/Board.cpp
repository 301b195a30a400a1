#include "board/Board.h"

#include "board/LevelCreationSystem.h"
#include "board/ParticlePools.h"
#include "board/TilePools.h"
#include "board/TileUtils.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/engine/Engine.h"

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
    return index >= 0 && index < static_cast<int>(TileGos.size())
               ? TileGos[static_cast<size_t>(index)]
               : nullptr;
}

bool Board::HasPossibleMove() const {
    return TileUtils::HasPossibleMove(TileEntities, TileGos, CellCount(), Width, Height);
}

void Board::CheckPossibleMoves() {
    if (!HasBoard()) {
        return;
    }
    TileUtils::CheckPossibleMoves(AllCells(), TileEntities, TileGos, Width, Height);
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
    if (!pools) {
        pools = SceneGraph::Current().FindObjectOfType<TilePools>();
    }
    return pools;
}

ParticlePools* Board::Particles() {
    if (!particles) {
        particles = SceneGraph::Current().FindObjectOfType<ParticlePools>();
    }
    return particles;
}

GameObject* Board::RoutineOwner() {
    TilePools* scenePools = Pools();
    return scenePools ? &scenePools->gameObject() : nullptr;
}

void Board::Clear() {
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
}

Board* BoardInPlay() {
    if (!Engine::Exists()) {
        return nullptr;
    }
    LevelCreationSystem* creation = Engine::Instance().Systems().Get<LevelCreationSystem>();
    return creation ? &creation->GetBoard() : nullptr;
}

}  // namespace tb
