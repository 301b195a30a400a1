#pragma once

#include <functional>
#include <string>

namespace tb {

class GameObject;
class Transform;

// Templates by resource path ("Popups/WinPopup", "DroppingSceneObj"): a
// function that fills a fresh root object with its children and components.
class Resources {
  public:
    using Template = std::function<void(GameObject& root)>;

    static void Register(const std::string& path, Template build);
    static bool Exists(const std::string& path);
    // A new object tree built from the template, its hooks run once it is
    // complete; null (and an error in the log) when no template has the path.
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);
    static void Clear();
};

}  // namespace tb
