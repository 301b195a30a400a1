#include "play/GameScene.h"

#include <optional>
#include <string>

#include "board/BoardSystems.h"
#include "board/BoosterEffects.h"
#include "board/ObjectPool.h"
#include "board/ParticlePools.h"
#include "board/PieceTemplates.h"
#include "board/TilePools.h"
#include "model/GameConfigurationFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "play/GameScreen.h"
#include "play/GameWidgetsLayout.h"
#include "play/IdleHint.h"
#include "play/InGameControls.h"
#include "play/StartLevel.h"
#include "play/Tutorials.h"
#include "progress/CheckForFreeLives.h"
#include "progress/CoinsSystem.h"
#include "shell/PopupTemplates.h"
#include "sound/SoundCollection.h"
#include "sound/SoundSystem.h"

namespace tb {

namespace {

std::optional<GameConfiguration>& StoredConfiguration() {
    static std::optional<GameConfiguration> config;
    return config;
}

// Copies per pool: a 9 x 9 board of one colour, plus the refills of a move.
constexpr int kColorTileCopies = 40;
constexpr int kPieceCopies = 16;
constexpr int kCellCopies = 48;
constexpr int kEffectCopies = 8;

constexpr int kGameCanvasOrder = 10;
constexpr int kTopCanvasOrder = 20;
constexpr const char* kWidgetsTemplate = "Screens/GameWidgets";
constexpr const char* kTopBarTemplate = "Screens/GameTopBar";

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

void SetGameConfiguration(GameConfiguration config) {
    StoredConfiguration() = std::move(config);
}

const GameConfiguration& CurrentGameConfiguration() {
    if (!StoredConfiguration()) {
        StoredConfiguration() = LoadGameConfigurationOrFallback("");
    }
    return *StoredConfiguration();
}

void BuildGameScene() {
    AddBoardSystems(Engine::Instance().Systems());
    PieceTemplates::Register();

    GameObject& cameraObject = GameObject::Create("Main Camera");
    cameraObject.AddComponent<Camera>();

    GameObject& background = GameObject::Create("Background");
    background.AddComponent<SpriteRenderer>("background_game", Vec2{20, 36}, -10).backdrop = true;

    GameObject& tileRoot = GameObject::Create("TilePools");
    TilePools& tiles = tileRoot.AddComponent<TilePools>();
    for (int c = 0; c < EnumCount<ColorTileType>(); ++c) {
        tiles.colorTilePools.push_back(MakePool(
            tileRoot, PieceTemplates::ColorTile(static_cast<ColorTileType>(c)), kColorTileCopies));
    }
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

    GameObject& sound = GameObject::Create("SoundSystem");
    // The board's effects and those of the screen's buttons and popups.
    sound.AddComponent<SoundSystem>(std::vector<SoundCollection>{
        SoundCollection::GameEffects(),
        SoundCollection::Load(
            {"ButtonClick", "PopupOpen", "PopupClose", "Star", "WinJingle", "LoseJingle"})});

    GameObject& livesObject = GameObject::Create("FreeLivesChecker");
    CheckForFreeLives& lives =
        livesObject.AddComponent<CheckForFreeLives>(CurrentGameConfiguration());
    // The balance follows the configuration in force and exists from the
    // level's start (a level entered straight from the command line included).
    CoinsSystem::Shared().GameConfig = CurrentGameConfiguration();
    CoinsSystem::Shared().EnsureBalance();

    // The screen's canvas carries the widgets; its popups open above them.
    PopupTemplates::EnsureRegistered();
    GameObject& screenObject = GameObject::Create("GameScreen");
    screenObject.AddComponent<RectTransform>(RectTransform::Stretch());
    Canvas& canvas = screenObject.AddComponent<Canvas>(kGameCanvasOrder);
    GameObject* widgets = Resources::Instantiate(kWidgetsTemplate, &screenObject.transform());

    // The top bar (the coin balance) shows over the popups while a purchase is offered.
    GameObject& topObject = GameObject::Create("TopCanvas");
    topObject.AddComponent<RectTransform>(RectTransform::Stretch());
    topObject.AddComponent<Canvas>(kTopCanvasOrder);
    Resources::Instantiate(kTopBarTemplate, &topObject.transform());

    GameScreen& screen = screenObject.AddComponent<GameScreen>();
    screen.Canvas = &canvas;
    screen.widgets = widgets ? widgets->GetComponent<GameWidgetsLayout>() : nullptr;
    screen.topCanvas = &topObject;
    screen.freeLivesChecker = &lives;
    // The level the road into it asked for (level 1 when none was).
    screen.Open(TakeLevelRequest(), CurrentGameConfiguration());
    screen.Overlay().Build();
    screenObject.AddComponent<InGameControls>().screen = &screen;

    // First-time tutorials and the idle hint watch the level from beside the screen.
    GameObject& help = GameObject::Create("PlayerHelp");
    help.AddComponent<Tutorials>();
    help.AddComponent<IdleHint>();
}

}  // namespace tb
