#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "board/ILevelWidgets.h"
#include "model/GameConfiguration.h"
#include "model/GameplayConstants.h"
#include "model/IRestartable.h"
#include "platform/core/Resources.h"
#include "platform/routines/Routine.h"
#include "play/ILevelScreen.h"
#include "play/LevelEndFlow.h"
#include "play/LevelPurchases.h"
#include "play/LevelRequest.h"
#include "play/LevelSession.h"
#include "play/LevelWidgets.h"
#include "play/PowerupOverlay.h"
#include "shell/BaseScreen.h"

namespace tb {

class CheckForFreeLives;
class GameWidgetsLayout;
class Transform;

// The game scene's screen: it shows one level on the widgets of its canvas
// ("Screens/GameWidgets") and owns what plays it: the level's session (the
// record, goals, score, limit and outcome; the board's level in play), the
// end-of-level flow, the purchases and the powerup overlay. It switches the
// board systems on while the scene is open and off when it closes. Popups
// open on this screen's stack; the board takes no pointer while any is open.
// Its parts reach it only as an ILevelScreen.
class GameScreen : public BaseScreen,
                   public IRestartable,
                   public ILevelWidgets,
                   public ILevelScreen {
  public:
    // The next action's alert past the last level the map offers.
    static constexpr const char* kNoSuchLevelTextKey = GameplayConstants::NoSuchLevelTextKey;
    static constexpr const char* kShuffleTextKey = "game.shuffle_banner";
    // How long the shuffle banner stays.
    static constexpr float kShuffleBannerTime = 1.6f;

    // Scene parts, set when the scene is built (any may be missing in tests).
    GameWidgetsLayout* widgets = nullptr;
    // Shown over the popups while the out-of-moves offer (or a purchase) is open.
    GameObject* topCanvas = nullptr;
    // Moved to its parent's origin when the win or out-of-moves popup opens.
    Transform* bottomBar = nullptr;
    CheckForFreeLives* freeLivesChecker = nullptr;

    // The game screen of the current scene, if there is one.
    static GameScreen* InScene();

    // The scene's load hands the level over: the session is built from the
    // request and becomes the board's level in play.
    void Open(LevelRequest request, GameConfiguration config);

    // Start-up: sound, the level, its goals popup, the systems, the banner,
    // and the countdown 2.5 s later.
    void Start() override;
    // A tap during the award or the win popup's stars finishes them.
    void Update() override;
    void OnDestroy() override;
    void OnGameRestarted() override;

    LevelSession& Session() override { return *session; }
    const LevelSession& Session() const { return *session; }
    LevelEndFlow& EndFlow() { return endFlow; }
    LevelPurchases& Purchases() override { return purchases; }
    PowerupOverlay& Overlay() override { return overlay; }

    // What the parts ask of the screen (ILevelScreen).
    BaseScreen& Popups() override { return *this; }
    GameWidgetsLayout* Widgets() override { return widgets; }
    GameObject* TopCanvas() override { return topCanvas; }
    Transform* BottomBar() override { return bottomBar; }
    void OnLevelWon(bool award) override { endFlow.OnLevelWon(award); }
    void OnLevelLost() override { endFlow.OnLevelLost(); }
    void AdvanceEndGameSequence() override { endFlow.AdvanceEndGameSequence(); }

    // Buying moves or time: play goes on with the goals, score and board as they are.
    void ContinueGame() override;
    // The same record starts over (with the buy-lives popup on top when no life is left).
    void RestartGame() override;
    void OnSettingsButtonPressed();
    // A screen without a level goes back to the map, for free, as soon as no
    // other scene change is under way.
    void LeaveForTheMap();

    // What the widgets show (ILevelWidgets), forwarded to the layout.
    void UpdateScore(int score) override;
    void RestartScore() override;
    void SetLimit(std::string_view caption, std::string_view amount) override;
    void UpdateGoal(std::size_t index, const LevelGoal& goal) override;
    void OnGoalReached(std::size_t index) override;
    void OnBoardShuffled() override;
    int ShownScore() const { return shownScore; }
    const std::string& LimitCaption() const { return limitCaption; }
    const std::string& LimitAmount() const { return limitAmount; }
    const ScoreWidget& Score() const { return scoreWidget; }

    // Opens a popup only when its template is there (some come with later work).
    template <class T>
    bool OpenIfPresent(const std::string& path, std::function<void(T&)> onOpened = {}) {
        if (!Resources::Exists(path)) {
            return false;
        }
        OpenPopup<T>(path, std::move(onOpened));
        return true;
    }

  private:
    // The level's widgets, the free powerup, and the board systems started.
    void StartLevel();
    // Shows that the level cannot be played and leads back to the map.
    void LeaveUnplayableLevel();
    void InitializeWidgets();
    void ResetGoalWidgets();
    // Deletes the stored colour order once the level has started with it.
    static void ReleaseColourOrderKeys();
    static void SetBoardSystemsEnabled(bool enabled);

    static Routine DelayAdShow(GameScreen* screen);
    static Routine LeaveForTheMapAsync(GameScreen* screen);
    static Routine ShowShuffleBanner(GameScreen* screen);

    std::unique_ptr<LevelSession> session;
    LevelEndFlow endFlow{*this};
    LevelPurchases purchases{*this};
    PowerupOverlay overlay;
    ScoreWidget scoreWidget;
    int shownScore = 0;
    std::string limitCaption;
    std::string limitAmount;
    int shuffleBannerShows = 0;
    bool leavingForTheMap = false;
};

// The session of the level the current scene plays, if any.
LevelSession* SessionInScene();

}  // namespace tb
