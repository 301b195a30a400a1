/*
 * Finds an object by name in a tree; the root itself is skipped even when its name matches.
 */
#include "shell/TemplateParts.h"

namespace tb {

GameObject* FindDescendant(GameObject& root, const std::string& name) {
    GameObject* found = nullptr;
    root.Walk(true, [&](GameObject& object) {
        if (object.name() == name && &object != &root) {
            found = &object;
        }
        return found == nullptr;
    });
    return found;
}

}  // namespace tb
