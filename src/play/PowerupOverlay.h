#pragma once

#include <functional>
#include <optional>
#include <string>

#include "model/Enums.h"

namespace tb {

class GameObject;
class Image;
class Text;

// The game screen's powerup overlay: a canvas that dims the board, with the
// armed powerup's hint, shown while a powerup waits for its target. A
// powerup counts as armed from Enable until the overlay has faded out.
class PowerupOverlay {
  public:
    // Builds the overlay's objects in the current scene, hidden: a canvas
    // under the game's widgets that dims the board, and one above them with
    // the hint over the top of the board, hidden while `popupOpen` says so.
    void Build(std::function<bool()> popupOpen = {});

    // Shows the overlay (the level timer stands still while it is up).
    void Enable();
    void SetText(const std::string& text);
    // Fades the overlay out; the powerup counts as armed until it has gone.
    void Disable();
    // Gone at once (the attempt starts over).
    void HideNow();

    bool IsArmed() const { return armed; }
    // The powerup armed now (its unit spent) until it acts or is put away.
    std::optional<PowerupType> ArmedType() const { return armedType; }
    void SetArmedType(std::optional<PowerupType> type) { armedType = type; }
    // How dark the overlay dims the board.
    static constexpr float kDimAlpha = 0.5f;
    GameObject* Canvas() const { return canvas; }
    Image* Dimming() const { return image; }
    Text* Hint() const { return text; }

  private:
    bool Built() const { return canvas && image && text; }

    bool armed = false;
    std::optional<PowerupType> armedType;
    GameObject* canvas = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
};

}  // namespace tb
