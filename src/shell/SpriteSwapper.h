#pragma once

#include <string>

#include "platform/core/Component.h"

namespace tb {

class Image;

// Two looks for one image (on and off), used by the sound and music switches.
class SpriteSwapper : public Behaviour {
  public:
    SpriteSwapper(std::string enabledSprite, std::string disabledSprite)
        : enabledSprite(std::move(enabledSprite)), disabledSprite(std::move(disabledSprite)) {}

    std::string enabledSprite;
    std::string disabledSprite;

    void Awake() override;
    void SwapSprite();
    void SetEnabled(bool enabled);

  private:
    Image* image = nullptr;
};

}  // namespace tb
