#pragma once

#include <chrono>
#include <cstdint>
#include <string>

#include "model/GameConfiguration.h"
#include "platform/core/Component.h"
#include "progress/CheckForFreeLives.h"
#include "progress/CoinsSystem.h"

namespace tb {

class Image;
class Text;

// The lives widget of the map: the heart with the lives ("LivesText"), the
// countdown to the next life or "Full" ("LivesTimeText"), and the button
// ("LivesButton") that opens the buy-lives popup while lives are missing.
// It follows the scene's lives keeper through its subscription.
class BuyLivesWidget : public Behaviour {
  public:
    GameConfiguration gameConfig = GameConfiguration::BuiltInDefaults();
    std::string enabledLifeSprite = "heart";
    std::string disabledLifeSprite = "heart_empty";
    std::string enabledButtonSprite = "icon_plus";
    std::string disabledButtonSprite = "tick";
    Image* lifeImage = nullptr;
    Text* numLivesText = nullptr;
    Text* timeToNextLifeText = nullptr;
    Image* buttonImage = nullptr;
    CheckForFreeLives* freeLivesChecker = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnLivesCountdownUpdated(std::chrono::seconds timeSpan, int32_t lives);
    void OnLivesCountdownFinished(int32_t lives);
    void OnBuyButtonPressed();

  private:
    void ShowLives(int32_t lives);
    CheckForFreeLives::Subscription subscription_{};
    bool subscribed_ = false;
};

// The coins widget: the balance with thousands separators ("CoinsText") and
// the button ("CoinsButton") that opens the buy-coins popup.
class BuyCoinsWidget : public Behaviour {
  public:
    static BuyCoinsWidget* Instance;
    GameConfiguration gameConfig = GameConfiguration::BuiltInDefaults();
    CoinsSystem* coinsSystem = &CoinsSystem::Shared();
    Text* numCoinsText = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnCoinsChanged(int32_t numCoins);
    void OnBuyButtonPressed();

  private:
    // How long gained coins take to count up on the balance.
    static constexpr float kCountUpSeconds = 0.8f;
    int32_t shownCoins_ = -1;  // the balance the label counts towards, -1 before the first
    CoinsSystem::SubscriptionId subscription_ = 0;
};

void RegisterLivesCoinsWidgetClasses();

}  // namespace tb
