#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tb {

class Behaviour;
class ButtonClickedEvent;
class GameObject;

// What went wrong while reading a UI template; errors make it unusable,
// warnings (unknown keys) are reported and it is used.
struct UiTemplateProblems {
    std::vector<std::string> Errors;
    std::vector<std::string> Warnings;
    bool HasErrors() const { return !Errors.empty(); }
};

// A tree of UI objects described as data (JSON), built as often as needed.
//
// A node is an object with these keys, all optional:
//   "name"      the object's name (the root keeps the name it was created with)
//   "active"    false to build it switched off
//   "rect"      {"anchor": [x, y]} or {"anchorMin": [..], "anchorMax": [..]},
//               "pivot", "size", "pos" (reference pixels, y down);
//               a node without "rect" fills its parent
//   "scale"     a number or [x, y]
//   "image"     {"sprite", "color": "#rrggbb[aa]", "border" (9-slice corner),
//               "fill" (0..1), "fillMethod": "horizontal"|"vertical", "raycast",
//               "cover": [x, y] (the sprite keeps its aspect, covering the
//               rectangle, that point of it kept in place)}
//   "text"      {"text" or "key" (a key of the strings table), "size", "color",
//               "align": "left"|"center"|"right",
//               "valign": "top"|"middle"|"bottom", "wrap",
//               "outline": {"width", "color"}, "raycast"}
//   "button"    {"onClick": action or [actions], "interactable"}
//   "animator"  true: the object plays the named animation states
//   "class"     a behaviour class registered below (a popup's class on its root)
//   "events"    {"OnOpen": [actions], ...}: events the node's class offers
//   "children"  [nodes], drawn in order, the last in front
// An action is the name of an action of the nearest class up the tree
// ("Close", "OnBuyButtonPressed"), "sound:Name" (play a named effect) or
// "trigger:Name" (fire a trigger on the nearest animator up the tree).
class UiTemplate {
  public:
    // Reads a template; source names it in messages ("Popups/WinPopup").
    static std::optional<UiTemplate> Parse(const std::string& text, const std::string& source,
                                           UiTemplateProblems& problems);

    // Builds the tree into root: the top node's parts on root itself, its
    // children below it. Unknown classes and actions are logged as errors
    // and left out, so a template always builds.
    void Build(GameObject& root) const;

    const std::string& Source() const;
    // The class named on the top node, or "".
    const std::string& RootClass() const;

    struct Node;

  private:
    explicit UiTemplate(std::shared_ptr<const Node> root) : root_(std::move(root)) {}
    std::shared_ptr<const Node> root_;
};

// The behaviour classes, button kind and effect player that templates use;
// the game registers them, the builder stays free of game types.
class UiTemplateTypes {
  public:
    using Action = std::function<void(Behaviour&)>;
    struct ClassInfo {
        std::function<Behaviour&(GameObject&)> create;
        std::map<std::string, Action> actions;
        std::map<std::string, std::function<ButtonClickedEvent&(Behaviour&)>> events;
    };
    static void RegisterClass(const std::string& name, ClassInfo info);
    static const ClassInfo* FindClass(const std::string& name);
    // The class used, after an error, for a node whose class is unknown.
    static void SetFallbackClass(const std::string& name);

    // Adds the clickable part of a "button" node and returns its handler list
    // (a plain Button unless the game sets its own).
    using ButtonFactory = std::function<ButtonClickedEvent&(GameObject&, bool interactable)>;
    static void SetButtonFactory(ButtonFactory factory);
    // Plays a named sound effect for "sound:" actions.
    static void SetSoundPlayer(std::function<void(const std::string&)> play);

    static void Reset();

    // Used by the builder.
    static ButtonClickedEvent& AddButton(GameObject& object, bool interactable);
    static void PlaySound(const std::string& name);
    static const std::string& FallbackClass();
};

}  // namespace tb
