#pragma once

#include <optional>
#include <string>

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
// systems on while the scene is open and off when it closes.
class GameScreen : public Behaviour, public IRestartable {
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
    const std::optional<tb::LevelData>& LevelData() const { return levelData; }
    bool IsPlayingEndGameSequence() const { return isPlayingEndGameSequence; }
    void SetPlayingEndGameSequence(bool playing) { isPlayingEndGameSequence = playing; }
    // Popups open on this screen; the board ignores the pointer while any is.
    int OpenPopupCount() const { return openPopupCount; }
    void SetOpenPopupCount(int count) { openPopupCount = count; }
    // The level number the screen shows.
    int ShownLevelNumber() const { return shownLevelNumber; }

    void RestartGame();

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
    void HidePowerupOverlayNow();
    // Deletes the stored colour order once the level has started with it.
    static void ReleaseColourOrderKeys();

    std::optional<tb::LevelData> levelData;
    bool isPlayingEndGameSequence = false;
    int openPopupCount = 0;
    int shownLevelNumber = 1;
};

}  // namespace tb
