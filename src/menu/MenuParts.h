#pragma once

#include <string>

#include "platform/core/GameObject.h"
#include "shell/PopupTemplates.h"

namespace tb {

class BaseScreen;

// The component T of the first object named `name` below root.
template <class T>
T* PartNamed(GameObject& root, const std::string& name) {
    GameObject* object = FindDescendant(root, name);
    return object ? object->GetComponent<T>() : nullptr;
}

// Whole coins with thousands separators ("12,345").
std::string FormatThousands(long long value);

// Builds a screen template on a new screen-wide canvas: the canvas object,
// then the template's root (named rootName) below it, with the canvas handed
// to its screen. Null (logged) when the template is missing.
GameObject* BuildScreenOnCanvas(const std::string& templatePath, const std::string& rootName,
                                int sortingOrder = 0);

// Whether a popup of the class is open (and not closing) on the screen.
bool IsPopupOpen(const BaseScreen& screen, const std::string& className);

}  // namespace tb
