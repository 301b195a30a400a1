/*
 * Builds the scene a level is played in, in one pass. It first puts the board systems and piece
 * templates in place, then creates a camera and one pool for each kind of piece, hung under a root
 * object whose component keeps the pool pointers. Unless the effects are left out, a second root
 * gets the matching particle pools, and the booster effects come last. The pool lists are filled
 * in enum order, so a kind's number is also its index.
 */
#include "board/BoardScene.h"

#include <string>

#include "board/BoardSystems.h"
#include "board/BoosterEffects.h"
#include "board/ObjectPool.h"
#include "board/ParticlePools.h"
#include "board/PieceTemplates.h"
#include "board/TilePools.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"

namespace tb {

namespace {

// Copies per pool: a 9 x 9 board of one colour, plus the refills of a move.
constexpr int kColorTileCopies = 40;
constexpr int kPieceCopies = 16;
constexpr int kCellCopies = 48;
constexpr int kEffectCopies = 8;

// The prefab's name serves both as the child's name and as what the pool copies. The component
// stays on that child, so the returned pointer is only a way to reach it and the caller must not
// delete it.
ObjectPool* MakePool(GameObject& owner, const std::string& prefab, int size) {
    GameObject& object = GameObject::Create(prefab, &owner.transform());
    // Pieces sit one unit below their pool, so that a tile's local position
    // plus one unit is its world position (the selection line relies on it).
    object.transform().localPosition = {0, 1, 0};
    ObjectPool& pool = object.AddComponent<ObjectPool>();
    pool.Prefab = prefab;
    pool.InitialSize = size;
    return &pool;
}

}  // namespace

void BuildBoardSceneObjects(BoardSceneEffects effects) {
    AddBoardSystems(Engine::Instance().Systems());
    PieceTemplates::Register();

    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.AddComponent<Camera>();

    GameObject& tileRoot = GameObject::Create("TilePools");
    TilePools& tiles = tileRoot.AddComponent<TilePools>();
    // Relies on the colour values running from 0 without gaps: the pool pushed for c = 2 lands at
    // index 2.
    for (int c = 0; c < EnumCount<ColorTileType>(); ++c) {
        tiles.colorTilePools.push_back(MakePool(
            tileRoot, PieceTemplates::ColorTile(static_cast<ColorTileType>(c)), kColorTileCopies));
    }
    // Entry 0 is deliberately null, which puts Ice at index 1 and Jelly at 2. Code indexing this
    // list has to cope with the null.
    tiles.slotPools = {nullptr,
                       MakePool(tileRoot, PieceTemplates::Slot(SlotType::Ice), kPieceCopies),
                       MakePool(tileRoot, PieceTemplates::Slot(SlotType::Jelly), kPieceCopies)};
    for (int b = 0; b < EnumCount<BlockerType>(); ++b) {
        tiles.blockerPools.push_back(
            MakePool(tileRoot, PieceTemplates::Blocker(static_cast<BlockerType>(b)), kPieceCopies));
    }
    for (int k = 0; k < EnumCount<CollectibleType>(); ++k) {
        tiles.collectiblePools.push_back(
            MakePool(tileRoot, PieceTemplates::Collectible(static_cast<CollectibleType>(k)), 4));
    }
    tiles.lightBackgroundTilePool = MakePool(tileRoot, PieceTemplates::LightCell, kCellCopies);
    tiles.darkBackgroundTilePool = MakePool(tileRoot, PieceTemplates::DarkCell, kCellCopies);

    // Stopping here leaves the tile pools complete, while this scene gets no ParticlePools or
    // BoosterEffects object from this function.
    if (effects == BoardSceneEffects::Left) {
        return;
    }
    GameObject& particleRoot = GameObject::Create("ParticlePools");
    ParticlePools& particles = particleRoot.AddComponent<ParticlePools>();
    for (int c = 0; c < EnumCount<ColorTileType>(); ++c) {
        particles.colorTilePools.push_back(
            MakePool(particleRoot, PieceTemplates::ColorParticles(static_cast<ColorTileType>(c)),
                     kEffectCopies));
    }
    particles.slotPools = {
        nullptr,
        MakePool(particleRoot, PieceTemplates::SlotParticles(SlotType::Ice), kEffectCopies),
        MakePool(particleRoot, PieceTemplates::SlotParticles(SlotType::Jelly), kEffectCopies)};
    for (int b = 0; b < EnumCount<BlockerType>(); ++b) {
        particles.blockerPools.push_back(MakePool(
            particleRoot, PieceTemplates::BlockerParticles(static_cast<BlockerType>(b)), 4));
    }
    for (int k = 0; k < EnumCount<CollectibleType>(); ++k) {
        particles.collectiblePools.push_back(
            MakePool(particleRoot,
                     PieceTemplates::CollectibleParticles(static_cast<CollectibleType>(k)), 2));
    }

    BoosterEffects::Create();
}

}  // namespace tb
