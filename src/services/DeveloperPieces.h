#pragma once

#include "platform/core/Component.h"

namespace tb {
class Button;
}

namespace tb::AdPackage {

// The other-apps feature's button. The feature is switched off for every run
// (show_other_apps is forced false), so its press does nothing; no shipped
// scene places it.
class ButtonOtherWork : public Behaviour {
  public:
    void Start() override;
    void OnButtonClick() {}
};

// The controller of a developer's test screen for the ads: Banner() asks for
// the banner; the other two do nothing. No shipped scene places it.
class TestScene : public Behaviour {
  public:
    tb::Button* otherWorkButton = nullptr;
    void Start() override {}
    void Banner();
    void Interstitial() {}
    void RateUsPopUp() {}
};

}  // namespace tb::AdPackage
