#pragma once

#include <optional>

#include "board/ILevelInPlay.h"
#include "model/GameConfiguration.h"
#include "model/IRestartable.h"
#include "model/LevelData.h"
#include "platform/core/Component.h"

namespace tb {

class Transform;

// Drives one level of the game scene: picks the level record, hands it to the
// pools, raises the request that builds the board, and switches the board
// systems on while the scene is open and off when it closes.
class GameScreen : public Behaviour, public IRestartable, public ILevelInPlay {
  public:
    static GameScreen* Instance;

    GameConfiguration GameConfig;
    // The last tile of the latest chain: where booster creation puts a new booster.
    Transform* oldTrans = nullptr;
    bool isPowerSelected = false;
    bool isOutOfTime = false;
    bool playerWon = false;
    bool playerLost = false;

    void Awake() override;
    void Start() override;
    // Back (the phone's button, Escape on a desktop) returns to the level map.
    void Update() override;
    void OnDestroy() override;
    void OnGameRestarted() override;

    // What the board reads of the level (ILevelInPlay).
    const GameConfiguration& Configuration() const override { return GameConfig; }
    // The record being played; empty when the level could not be loaded.
    const std::optional<tb::LevelData>& LevelData() const override { return levelData; }
    bool IsPlayingEndGameSequence() const override { return isPlayingEndGameSequence; }
    void SetPlayingEndGameSequence(bool playing) { isPlayingEndGameSequence = playing; }
    // Popups open on this screen; the board ignores the pointer while any is.
    int OpenPopupCount() const override { return openPopupCount; }
    void SetOpenPopupCount(int count) { openPopupCount = count; }
    void SetLastChainTile(Transform* tile) override { oldTrans = tile; }
    // The level number the screen shows.
    int ShownLevelNumber() const { return shownLevelNumber; }

    void RestartGame();

    static void EnableGameSystems();
    static void DisableGameSystems();
    static void InitializeSystems();

  private:
    void InitializeLevel();
    // Deletes the stored colour order once the level has started with it.
    static void ReleaseColourOrderKeys();

    std::optional<tb::LevelData> levelData;
    bool isPlayingEndGameSequence = false;
    int openPopupCount = 0;
    int shownLevelNumber = 1;
};

}  // namespace tb
