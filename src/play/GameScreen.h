#pragma once

#include <optional>
#include <string>

#include "board/GameState.h"
#include "board/ILevelInPlay.h"
#include "board/ILevelWidgets.h"
#include "board/LevelGoals.h"
#include "model/GameConfiguration.h"
#include "model/IRestartable.h"
#include "model/LevelData.h"
#include "platform/core/Component.h"

namespace tb {

class Image;
class Text;
class Transform;

// Drives one level of the game scene: picks the level record, hands it to the
// pools, raises the request that builds the board, and switches the board
// systems on while the scene is open and off when it closes. It is the
// board's level in play: it holds the goals and score of the attempt and
// takes the win and loss; until the widgets exist it keeps what they would
// show (score, limit banner).
class GameScreen : public Behaviour,
                   public IRestartable,
                   public ILevelInPlay,
                   public ILevelWidgets {
  public:
    static GameScreen* Instance;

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

    void Awake() override;
    void Start() override;
    // Back (the phone's button, Escape on a desktop) returns to the level map.
    void Update() override;
    void OnDestroy() override;
    void OnGameRestarted() override;

    // The record being played; empty when the level could not be loaded.
    const std::optional<tb::LevelData>& LevelData() const override { return levelData; }
    bool IsPlayingEndGameSequence() const override { return isPlayingEndGameSequence; }
    void SetPlayingEndGameSequence(bool playing) { isPlayingEndGameSequence = playing; }
    // Popups open on this screen; the board ignores the pointer while any is.
    int OpenPopupCount() const override { return openPopupCount; }
    void SetOpenPopupCount(int count) { openPopupCount = count; }
    // The level number the screen shows.
    int ShownLevelNumber() const { return shownLevelNumber; }

    void RestartGame();
    // Starts the countdown of a timed level (2.5 s after the level starts).
    void DeclareTime();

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

    // What the widgets show, until they exist.
    void UpdateScore(int score) override { shownScore = score; }
    void RestartScore() override { shownScore = 0; }
    void SetLimit(std::string_view caption, std::string_view amount) override;
    void UpdateGoal(std::size_t, const LevelGoal&) override {}
    void OnGoalReached(std::size_t index) override;
    int ShownScore() const { return shownScore; }
    const std::string& LimitCaption() const { return limitCaption; }
    const std::string& LimitAmount() const { return limitAmount; }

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
    // The moves or time of the level, with the countdown started or waiting.
    void InitializeLimit(bool startCountdown);
    void HidePowerupOverlayNow();
    // Deletes the stored colour order once the level has started with it.
    static void ReleaseColourOrderKeys();

    std::optional<tb::LevelData> levelData;
    bool isPlayingEndGameSequence = false;
    int openPopupCount = 0;
    int shownLevelNumber = 1;
    LevelGoals goals;
    tb::GameState gameState;
    int shownScore = 0;
    std::string limitCaption;
    std::string limitAmount;
};

}  // namespace tb
