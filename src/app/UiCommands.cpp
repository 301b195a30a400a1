/*
 * Lets a script look at and operate the UI by object name. `inspect` reports an object's state as
 * one JSON line, while `type` and `slider` go through FindControl, which hands back only a control
 * that can be used at that moment. Problems are thrown as CommandError, so the code after a lookup
 * can rely on its control. `type` and `slider` then run one frame to let the game react.
 */
#include "UiCommands.h"

#include <fmt/format.h>

#include "Backends.h"
#include "ScriptDriver.h"
#include "platform/core/SceneGraph.h"
#include "platform/engine/Engine.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiInput.h"

namespace tb {
namespace {

using nlohmann::ordered_json;

// The topmost active object by name (UI first, then any object), or at a
// path; an inactive one only when no active one has the name.
GameObject* FindForInspect(const std::string& nameOrPath) {
    SceneGraph& graph = SceneGraph::Current();
    // A slash makes the argument a path, and a path that finds nothing gives null without a search
    // by name.
    if (nameOrPath.find('/') != std::string::npos) {
        return graph.Find(nameOrPath);
    }
    if (GameObject* ui = UiInput::FindTopmost(nameOrPath)) {
        return ui;
    }
    if (GameObject* active = graph.Find(nameOrPath)) {
        return active;
    }
    // The search now takes in inactive objects; of several with the same name the last one listed
    // wins.
    std::vector<GameObject*> all = graph.FindAll(nameOrPath, true);
    return all.empty() ? nullptr : all.back();
}

// Both arguments are evaluated before the call, so this cannot protect a null pointer. That is why
// the callers test the pointer again while they build `value`.
ordered_json OrNull(bool present, ordered_json value) {
    return present ? value : ordered_json(nullptr);
}

// Writes the same keys whether or not there is an object. For a null one `found` and `active` are
// false and the remaining values are null, so a reader need not test for absent keys.
ordered_json InspectLine(const std::string& name, GameObject* object) {
    ordered_json line;
    line["name"] = name;
    line["found"] = object != nullptr;
    line["active"] = object && object->activeInHierarchy();
    Text* text = object ? object->GetComponent<Text>() : nullptr;
    if (object && !text) {
        text = object->GetComponentInChildren<Text>(true);  // a button's own label
    }
    Image* image = object ? object->GetComponent<Image>() : nullptr;
    SpriteRenderer* sprite = object ? object->GetComponent<SpriteRenderer>() : nullptr;
    Selectable* selectable = object ? object->GetComponent<Selectable>() : nullptr;
    line["text"] = OrNull(text, text ? ordered_json(text->text) : ordered_json());
    // An Image without a sprite name does not hide a SpriteRenderer on the same object: the
    // renderer's name is tried next.
    if (image && !image->sprite.empty()) {
        line["sprite"] = image->sprite;
    } else if (sprite && !sprite->sprite.empty()) {
        line["sprite"] = sprite->sprite;
    } else {
        line["sprite"] = nullptr;
    }
    // The object's own Image comes first, then its own Text, then its SpriteRenderer. The id
    // comparison shuts out a label borrowed from a child: a bare parent with a child label reports
    // that label's text but a null alpha.
    if (image) {
        line["alpha"] = image->GetAlpha();
    } else if (text && text->gameObject().id() == object->id()) {
        line["alpha"] = text->GetAlpha();
    } else if (sprite) {
        line["alpha"] = sprite->color.a;
    } else {
        line["alpha"] = nullptr;
    }
    line["fill"] = OrNull(image, image ? ordered_json(image->fillAmount) : ordered_json());
    line["interactable"] =
        OrNull(selectable, selectable ? ordered_json(selectable->Interactable) : ordered_json());
    return line;
}

// Looks only at the topmost object of that name; when it has no T, objects below it are not tried.
// It throws rather than return null, so the caller may use the reference at once. T must have an
// `Interactable` member.
template <class T>
T& FindControl(const std::string& command, const std::string& name, const char* what) {
    GameObject* object = UiInput::FindTopmost(name);
    T* control = object ? object->GetComponent<T>() : nullptr;
    if (!control) {
        throw CommandError(fmt::format("{}: no active {} named \"{}\"", command, what, name));
    }
    if (!control->Interactable) {
        throw CommandError(fmt::format("{}: \"{}\" is not interactable", command, name));
    }
    return *control;
}

}  // namespace

void AddUiCommands(ScriptDriver& driver) {
    driver.SetUiLocator([](const std::string& name) { return UiInput::CentreOf(name); });

    // A name that matches nothing still gets its line, with `found` false, whereas `type` and
    // `slider` throw in that case.
    driver.AddCommand("inspect", [&driver](CommandArgs& args) {
        const std::string name = args.Rest("object name");
        driver.PrepareName(name);
        driver.Out().Write({{"inspect", InspectLine(name, FindForInspect(name))}});
    });

    driver.AddCommand("type", [&driver](CommandArgs& args) {
        const std::string name = args.Word("field name");
        const std::string text = args.Rest("text", true);
        TextInput& field = FindControl<TextInput>("type", name, "text input field");
        field.Focus();
        field.Type(text);
        field.Submit();
        driver.RunFrames(1);
    });

    driver.AddCommand("screenshot", [&driver](CommandArgs& args) {
        const std::string path = args.Rest("file");
        Engine& engine = driver.GetEngine();
        const std::string error = SaveScreenshot(engine.Device(), engine.Graph(), path);
        // The result is an error message, and an empty one means the picture was saved.
        if (!error.empty()) {
            throw CommandError(error);
        }
    });

    driver.AddCommand("slider", [&driver](CommandArgs& args) {
        const std::string name = args.Word("slider name");
        const double value = args.Number("value");
        args.End();
        FindControl<Slider>("slider", name, "slider").SetValue(static_cast<float>(value));
        driver.RunFrames(1);
    });
}

}  // namespace tb
