/*
 * Switches one image between its on and off sprites, doing nothing when Awake found no Image.
 */
#include "shell/SpriteSwapper.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"

namespace tb {

void SpriteSwapper::Awake() {
    image = gameObject().GetComponent<Image>();
}

void SpriteSwapper::SwapSprite() {
    if (image) {
        // An image showing neither sprite turns to enabledSprite.
        image->sprite = image->sprite == enabledSprite ? disabledSprite : enabledSprite;
    }
}

void SpriteSwapper::SetEnabled(bool enabled) {
    if (image) {
        image->sprite = enabled ? enabledSprite : disabledSprite;
    }
}

}  // namespace tb
