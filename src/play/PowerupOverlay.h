#pragma once

#include <string>

namespace tb {

class GameObject;
class Image;
class Text;

// The game screen's powerup overlay: a canvas that dims the board, with the
// armed powerup's hint, shown while a powerup waits for its target. A
// powerup counts as armed from Enable until the overlay has faded out.
class PowerupOverlay {
  public:
    // Builds the overlay's objects in the current scene, hidden.
    void Build();

    // Shows the overlay (the level timer stands still while it is up).
    void Enable();
    void SetText(const std::string& text);
    // Fades the overlay out; the powerup counts as armed until it has gone.
    void Disable();
    // Gone at once (the attempt starts over).
    void HideNow();

    bool IsArmed() const { return armed; }
    GameObject* Canvas() const { return canvas; }
    Image* Dimming() const { return image; }
    Text* Hint() const { return text; }

  private:
    bool Built() const { return canvas && image && text; }

    bool armed = false;
    GameObject* canvas = nullptr;
    Image* image = nullptr;
    Text* text = nullptr;
};

}  // namespace tb
