#pragma once

#include <string>

#include "platform/core/GameObject.h"

namespace tb {

// Finding the named parts of a built template (a popup's "OkButton", a
// widget's "Count").

// The first object named `name` at or below `root`, inactive ones included.
GameObject* FindDescendant(GameObject& root, const std::string& name);

// The component T of the first object named `name` at or below `root`.
template <class T>
T* PartNamed(GameObject& root, const std::string& name) {
    GameObject* object = FindDescendant(root, name);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace tb
