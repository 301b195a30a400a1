#pragma once

#include <map>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/ui/UiTemplate.h"
#include "shell/Popup.h"
#include "shell/TemplateParts.h"

namespace tb {

// The templates of every popup and screen, described as data: one JSON file
// per template under content/ui, registered at the resource path of its
// file ("content/ui/Popups/WinPopup.json" is "Popups/WinPopup"). The classes
// a template may name are registered here, popups with the actions their
// buttons call ("Close" on every popup) and their OnOpen and OnClose events.
// A broken template is logged, with each fault named by its place in the
// file, and is not registered, so opening it logs an error and opens nothing.
class PopupTemplates {
  public:
    // Registers the classes and the templates, once per set of resources.
    static void EnsureRegistered();
    // Registers every template under the folder (a path below the content
    // root, "ui"); returns how many could be read.
    static int RegisterFolder(const std::string& folder);
    // Registers one template file at a resource path; false when it is broken.
    static bool RegisterFile(const std::string& file, const std::string& resourcePath);
    // The same for template text (tests).
    static bool RegisterText(const std::string& text, const std::string& resourcePath);

    // A popup class with the actions its buttons may name, besides "Close".
    template <class T>
    static void RegisterPopupClass(const std::string& name,
                                   std::map<std::string, void (T::*)()> actions = {}) {
        UiTemplateTypes::ClassInfo info;
        info.create = [name](GameObject& object) -> Behaviour& {
            T& popup = object.AddComponent<T>();
            popup.SetClassName(name);
            return popup;
        };
        info.actions["Close"] = [](Behaviour& b) { static_cast<Popup&>(b).Close(); };
        for (const auto& entry : actions) {
            const auto method = entry.second;
            info.actions[entry.first] = [method](Behaviour& b) { (static_cast<T&>(b).*method)(); };
        }
        info.events["OnOpen"] = [](Behaviour& b) -> ButtonClickedEvent& {
            return static_cast<Popup&>(b).OnOpen;
        };
        info.events["OnClose"] = [](Behaviour& b) -> ButtonClickedEvent& {
            return static_cast<Popup&>(b).OnClose;
        };
        UiTemplateTypes::RegisterClass(name, std::move(info));
    }

    // A plain behaviour class (widgets, items) with button actions.
    template <class T>
    static void RegisterClass(const std::string& name,
                              std::map<std::string, void (T::*)()> actions = {}) {
        UiTemplateTypes::ClassInfo info;
        info.create = [](GameObject& object) -> Behaviour& { return object.AddComponent<T>(); };
        for (const auto& entry : actions) {
            const auto method = entry.second;
            info.actions[entry.first] = [method](Behaviour& b) { (static_cast<T&>(b).*method)(); };
        }
        UiTemplateTypes::RegisterClass(name, std::move(info));
    }

    // Installs the classes, the button kind and the effect player that the
    // templates use (again, after a test replaced them). The shell's own
    // classes (message popups, transition parts, loading overlays) are
    // registered here, so none of them includes this registry.
    static void RegisterClasses();

    // The classes of the folders above the shell (the game screen's popups
    // and widgets, the menus) are registered by functions those folders hand
    // in once at start-up, so that the shell names none of them. Adding the
    // same function twice registers it once.
    static void AddClassRegistrar(void (*registrar)());
};

}  // namespace tb
