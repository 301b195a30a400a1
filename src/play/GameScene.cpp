#include "play/GameScene.h"

#include <optional>
#include <string>

#include "board/BoardScene.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "play/GameConfigurationInUse.h"
#include "play/GameScreen.h"
#include "play/GameWidgetsLayout.h"
#include "play/IdleHint.h"
#include "play/InGameControls.h"
#include "play/StartLevel.h"
#include "play/Tutorials.h"
#include "progress/CheckForFreeLives.h"
#include "progress/CoinsSystem.h"
#include "shell/PopupTemplates.h"
#include "shell/SceneTransitionObj.h"
#include "sound/SoundCollection.h"
#include "sound/SoundSystem.h"

namespace tb {

namespace {

constexpr int kGameCanvasOrder = 10;
constexpr int kTopCanvasOrder = 20;
constexpr const char* kWidgetsTemplate = "Screens/GameWidgets";
constexpr const char* kTopBarTemplate = "Screens/GameTopBar";

}  // namespace

void BuildGameScene() {
    NotifyLevelStart();
    BuildBoardSceneObjects();

    GameObject& background = GameObject::Create("Background");
    background.AddComponent<SpriteRenderer>("background_game", Vec2{20, 36}, -10).backdrop = true;

    GameObject& sound = GameObject::Create("SoundSystem");
    // The board's effects and those of the screen's buttons and popups.
    sound.AddComponent<SoundSystem>(std::vector<SoundCollection>{
        SoundCollection::GameEffects(), SoundCollection::InterfaceEffects(),
        SoundCollection::Load({"Star", "WinJingle", "LoseJingle"})});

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
    // The hint hides while a popup covers the board.
    screen.Overlay().Build([&screen] { return screen.BaseScreen::OpenPopupCount() > 0; });
    screenObject.AddComponent<InGameControls>().screen = &screen;

    // First-time tutorials and the idle hint watch the level from beside the screen.
    GameObject& help = GameObject::Create("PlayerHelp");
    help.AddComponent<Tutorials>();
    help.AddComponent<IdleHint>();

    // The level greets the player with its goals popup: the scene change's
    // curtain rises soon, so the popup is seen rather than hidden under it.
    SceneTransitionObj::RevealSceneSoon();
}

}  // namespace tb
