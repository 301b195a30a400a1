#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

#include "board/GameState.h"
#include "board/ILevelInPlay.h"
#include "board/ILevelWidgets.h"
#include "board/LevelGoals.h"
#include "model/GameConfiguration.h"
#include "model/GameplayConstants.h"
#include "model/IRestartable.h"
#include "model/LevelData.h"
#include "platform/routines/Routine.h"
#include "play/LevelWidgets.h"
#include "shell/BaseScreen.h"

namespace tb {

class CheckForFreeLives;
class EndGamePopup;
class GameWidgetsLayout;
class Image;
class LosePopup;
class OutOfMovesPopup;
class Text;
class Transform;
class WinPopup;

// Drives one level of the game scene from its start to the player leaving:
// picks the level record (a number above the authored levels plays the
// authored level stored for it), builds the board through the pools and the
// level request, switches the board systems on while the scene is open and
// off when it closes, and shows the level on the widgets of its canvas
// ("Screens/GameWidgets"). It is the board's level in play: it holds the
// goals and score of the attempt, and takes the win and the loss.
//
// A win is recorded at once (the unlock step), then, on a level with the
// end-game award and moves left, the moves turn into boosters that explode
// one by one; the win popup follows and records stars and best score. A
// loss offers more moves or time for coins; giving up takes a life and
// shows the lose popup. Popups open on this screen's stack; the board takes
// no pointer while any is open.
class GameScreen : public BaseScreen,
                   public IRestartable,
                   public ILevelInPlay,
                   public ILevelWidgets {
  public:
    static GameScreen* Instance;
    // The next action's alert past the last level the map offers.
    static constexpr const char* kNoSuchLevelText = GameplayConstants::NoSuchLevelText;
    static constexpr const char* kShuffleText = "No more moves \u2013 shuffling!";
    // The award waits this long after its popup opens, then places one booster each step.
    static constexpr float kAwardStartDelay = 2.0f;
    // How long the shuffle banner stays.
    static constexpr float kShuffleBannerTime = 1.6f;
    // A time level always continues with this many seconds.
    static constexpr float kContinueSeconds = 30.0f;
    // The vibration of a won level.
    static constexpr int kWinHapticMs = 80;

    GameConfiguration GameConfig;
    // The last tile of the latest chain: where booster creation puts a new booster.
    Transform* oldTrans = nullptr;
    bool isPowerSelected = false;
    // The powerup overlay: a dimming image and a hint, shown while a powerup is armed.
    GameObject* powerupCanvas = nullptr;
    Image* powerupImage = nullptr;
    Text* powerupText = nullptr;
    bool isOutOfTime = false;
    bool playerWon = false;
    bool playerLost = false;

    // Scene parts, set when the scene is built (any may be missing in tests).
    GameWidgetsLayout* widgets = nullptr;
    // Shown over the popups while the out-of-moves offer (or a purchase) is open.
    GameObject* topCanvas = nullptr;
    // Moved to its parent's origin when the win or out-of-moves popup opens.
    Transform* BottomBar = nullptr;
    CheckForFreeLives* freeLivesChecker = nullptr;

    void Awake() override;
    // Start-up: sound, the level, its goals popup, the systems, the banner,
    // and the countdown 2.5 s later.
    void Start() override;
    // A tap during the award or the win popup's stars finishes them.
    void Update() override;
    void OnDestroy() override;
    void OnGameRestarted() override;

    // The record being played; empty when the level could not be loaded.
    const std::optional<tb::LevelData>& LevelData() const override { return levelData; }
    bool IsPlayingEndGameSequence() const override { return isPlayingEndGameSequence; }
    void SetPlayingEndGameSequence(bool playing) { isPlayingEndGameSequence = playing; }
    // Popups open on this screen; the board ignores the pointer while any is.
    int OpenPopupCount() const override {
        return BaseScreen::OpenPopupCount() + heldPopups + (tutorialHoldsBoard ? 1 : 0);
    }
    // Popups of this screen's own stack only (the tutorial card waits for them).
    int StackPopupCount() const { return BaseScreen::OpenPopupCount(); }
    // A tutorial card holds the board like a popup (while it animates in, or
    // until a card that takes the tap is skipped).
    bool tutorialHoldsBoard = false;
    // Popups held over the board by something other than this screen's stack
    // (board tests stand in for popups with it).
    void SetOpenPopupCount(int count) { heldPopups = count; }
    // The level number the screen shows ("LEVEL N").
    int ShownLevelNumber() const { return shownLevelNumber; }

    // Buying moves or time: play goes on with the goals, score and board as they are.
    void ContinueGame();
    // The same record starts over (with the buy-lives popup on top when no life is left).
    void RestartGame();
    // Starts the countdown of a timed level (2.5 s after the level starts).
    void DeclareTime();
    // The countdown goes on with this many seconds (after buying time).
    void SetTimeLeft(float seconds);
    // Takes one life through the lives keeper.
    void PenalizePlayer();

    void OnSettingsButtonPressed();
    // A powerup button: arms the powerup with a unit in store, else offers to buy.
    void OnPowerupButtonPressed(PowerupType type);
    // The strip shows the stored units again (after a purchase).
    void RefreshPowerupCounts();
    void OpenCoinsPopup();
    void OpenLosePopup();
    void OpenTopCanvas();
    void CloseTopCanvas();

    // What the board reads of the level and tells it (ILevelInPlay).
    const GameConfiguration& Configuration() const override { return GameConfig; }
    void SetLastChainTile(Transform* tile) override { oldTrans = tile; }
    Transform* LastChainTile() const override { return oldTrans; }
    void OnPowerupResolved() override { DisablePowerupOverlay(); }
    LevelGoals& Goals() override { return goals; }
    const LevelGoals& Goals() const { return goals; }
    tb::GameState& State() override { return gameState; }
    const tb::GameState& State() const { return gameState; }
    ILevelWidgets& Widgets() override { return *this; }
    bool IsPowerupArmed() const override { return isPowerSelected; }
    bool IsOutOfTime() const override { return isOutOfTime; }
    void SetOutOfTime() override { isOutOfTime = true; }
    bool IsBoardStuck() const override;
    void OnPlayerWon() override;
    void OnPlayerLost() override;
    void AdvanceEndGameSequence() override;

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

    // The end actions of the win and lose popups.
    void CloseEndGamePopup(EndGamePopup& popup);
    void ReplayFromEndGamePopup(EndGamePopup& popup);
    void NextLevel(EndGamePopup& popup);

    // Shows the powerup overlay (the level timer stands still while it is up).
    void EnablePowerupOverlay();
    void SetPowerupText(const std::string& text);
    // Fades the overlay out; the powerup counts as selected until it has gone.
    void DisablePowerupOverlay();

    static void EnableGameSystems();
    static void DisableGameSystems();
    static void InitializeSystems();

  private:
    void InitializeLevel();
    // Shows that the level cannot be played and leads back to the map.
    void LeaveUnplayableLevel();
    void InitializeWidgets();
    void InitializePowerups();
    // The moves or time of the level, with the countdown started or waiting.
    void InitializeLimit(bool startCountdown);
    void HidePowerupOverlayNow();
    // Deletes the stored colour order once the level has started with it.
    static void ReleaseColourOrderKeys();
    // Opens a popup only when its template is there (some come with later work).
    template <class T>
    bool OpenIfPresent(const std::string& path, std::function<void(T&)> onOpened = {});

    void OnWinPopupOpened(WinPopup& popup);
    void OnOutOfMovesPopupOpened(OutOfMovesPopup& popup);
    void OnLosePopupOpened(LosePopup& popup);
    void FillEndGamePopup(EndGamePopup& popup);
    // The win popup's buttons: close (0), replay (1), next (2).
    void OnWinPopupButton(WinPopup& popup, int decision);
    void WinPopupAction(WinPopup& popup, int decision);
    void BuyMoreMoves(OutOfMovesPopup& popup);
    void GiveUp(OutOfMovesPopup& popup);
    // The lose popup's close (0) and replay (1).
    void LoseDecision(LosePopup& popup, int decision);
    void MoveBottomBarHome();
    void ShowCoins(int coins);
    // Places one award booster on a random plain colour tile; false when none is left.
    bool AwardOneBooster();

    static Routine DelayAdShow(GameScreen* screen);
    static Routine OpenWinPopupAsync(GameScreen* screen);
    static Routine OpenEndGameAwardPopupAsync(GameScreen* screen);
    static Routine BeginEndGameAwardSequenceAsync(GameScreen* screen);
    static Routine OpenOutOfMovesPopupAsync(GameScreen* screen);
    static Routine OpenLosePopupAsync(GameScreen* screen);
    static Routine DelayAutoUnlockOpen(GameScreen* screen, PowerupType type);
    static Routine ShowShuffleBanner(GameScreen* screen);

    std::optional<tb::LevelData> levelData;
    bool isPlayingEndGameSequence = false;
    // The award boosters are still being placed (the explosions wait for them).
    bool isPlacingAward = false;
    // A tap asked the award to finish at once.
    bool skipAwardWaits = false;
    int shownLevelNumber = 1;
    LevelGoals goals;
    tb::GameState gameState;
    ScoreWidget scoreWidget;
    int shownScore = 0;
    std::string limitCaption;
    std::string limitAmount;
    int shuffleBannerShows = 0;
    int heldPopups = 0;
    std::optional<unsigned long long> coinsSubscription;
};

}  // namespace tb
