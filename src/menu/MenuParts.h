#pragma once

#include <optional>
#include <string>

#include "model/LevelData.h"
#include "model/NumberFormat.h"
#include "platform/core/GameObject.h"
#include "shell/PopupTemplates.h"

namespace tb {

class BaseScreen;

// Builds a screen template on a new screen-wide canvas: the canvas object,
// then the template's root (named rootName) below it, with the canvas handed
// to its screen. Null (logged) when the template is missing.
GameObject* BuildScreenOnCanvas(const std::string& templatePath, const std::string& rootName,
                                int sortingOrder = 0);

// What a playable level button does: asks the game scene for the level
// (the road into a level stores it as the one chosen) and changes to the
// game scene behind the curtain (at once when no scene changer is installed).
void GoIntoLevel(int level, std::optional<LevelData> record = std::nullopt);

// Whether a popup of the class is open (and not closing) on the screen.
bool IsPopupOpen(const BaseScreen& screen, const std::string& className);

}  // namespace tb
