/*
 * Turns JSON text into game objects in two stages. Parse reads the whole document into a tree of
 * nodes, gathers problems by path as it goes, and yields a template only when there are no errors.
 * Build then walks that tree, adding components and child objects, and turns action strings into
 * handlers in a second pass. Classes, button factory and sound player sit in one shared registry
 * that Build consults and Parse does not, so they have to be registered before Build. Strings
 * table keys, in contrast, are looked up during Parse.
 */
#include "platform/ui/UiTemplate.h"

#include "platform/strings/Strings.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/files/JsonText.h"
#include "platform/log/Log.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tb {

using nlohmann::json;

// One parsed node, where the initial values stand for absent keys: without "rect" it stretches
// over its parent, without "active" it is on. Build only reads it, so one tree can be built many
// times and shared by copies of the template.
struct UiTemplate::Node {
    std::string name;
    bool active = true;
    RectTransform rect = RectTransform::Stretch();
    std::optional<Vec3> scale;
    std::optional<Image> image;
    std::optional<Text> text;
    bool button = false;
    bool interactable = true;
    std::vector<std::string> onClick;
    bool animator = false;
    std::string className;
    std::vector<std::pair<std::string, std::vector<std::string>>> events;
    std::vector<Node> children;
    std::string path;    // "children[2].children[0]", for messages
    std::string source;  // the template's name
};

namespace {

// Reads the optional fields of one JSON object, naming faults by path.
class FieldReader {
  public:
    // A value that is not an object gives one error here; afterwards Get returns null for each
    // key, so the typed reads do nothing and leave their defaults. The JSON value and the problem
    // list are held by reference and must outlive the reader.
    FieldReader(const json& object, std::string path, UiTemplateProblems& problems,
                std::set<std::string> known)
        : object_(object), path_(std::move(path)), problems_(problems) {
        if (!object.is_object()) {
            Error(fmt::format("{} must be a JSON object, not {}", Name(), object.type_name()));
            return;
        }
        // An unexpected key is only a warning, so the template still loads. A key "colour" in the
        // image of the first child is reported as "children[0].image.colour".
        for (const auto& [key, value] : object.items()) {
            if (!known.count(key)) {
                problems_.Warnings.push_back(fmt::format("unknown key \"{}\"", Path(key)));
            }
        }
    }

    bool IsObject() const { return object_.is_object(); }
    // Returns a pointer into the document, or null when the key is absent. A key whose value is
    // JSON null counts as present, so the typed readers report it as a wrong type.
    const json* Get(const std::string& key) const {
        if (!object_.is_object()) {
            return nullptr;
        }
        auto found = object_.find(key);
        return found == object_.end() ? nullptr : &*found;
    }
    std::string Path(const std::string& key) const {
        return path_.empty() ? key : fmt::format("{}.{}", path_, key);
    }
    void Error(std::string text) { problems_.Errors.push_back(std::move(text)); }

    // Like the other typed readers, it leaves out untouched when the key is absent or the type is
    // wrong. An error is recorded rather than thrown, so one pass can list several faults.
    void Bool(const std::string& key, bool& out) {
        if (const json* value = Get(key)) {
            if (value->is_boolean()) {
                out = value->get<bool>();
            } else {
                Error(fmt::format("\"{}\" must be true or false, not {}", Path(key),
                                  value->type_name()));
            }
        }
    }
    void Float(const std::string& key, float& out) {
        if (const json* value = Get(key)) {
            // Integers count as numbers too, so 1 and 1.0 read alike.
            if (value->is_number()) {
                out = value->get<float>();
            } else {
                Error(
                    fmt::format("\"{}\" must be a number, not {}", Path(key), value->type_name()));
            }
        }
    }
    void String(const std::string& key, std::string& out) {
        if (const json* value = Get(key)) {
            if (value->is_string()) {
                out = value->get<std::string>();
            } else {
                Error(
                    fmt::format("\"{}\" must be a string, not {}", Path(key), value->type_name()));
            }
        }
    }
    // [x, y] of two numbers.
    bool Pair(const std::string& key, Vec2& out) {
        const json* value = Get(key);
        if (!value) {
            return false;
        }
        if (value->is_array() && value->size() == 2 && (*value)[0].is_number() &&
            (*value)[1].is_number()) {
            out = {(*value)[0].get<float>(), (*value)[1].get<float>()};
            return true;
        }
        // False comes back both for an absent key and for a malformed pair, but only the malformed
        // one leaves an error.
        Error(fmt::format("\"{}\" must be [x, y], two numbers", Path(key)));
        return false;
    }
    // "#rrggbb" or "#rrggbbaa".
    void Colour(const std::string& key, Color& out) {
        const json* value = Get(key);
        if (!value) {
            return;
        }
        const std::string text = value->is_string() ? value->get<std::string>() : "";
        // Seven characters are "#" and three pairs of digits, nine add the alpha pair. Checking
        // the digits first keeps stoi below from throwing on bad text.
        const bool shaped = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                            std::all_of(text.begin() + 1, text.end(), ::isxdigit);
        if (!shaped) {
            Error(fmt::format("\"{}\" must be a colour like \"#ff8800\" or \"#ff880080\"",
                              Path(key)));
            return;
        }
        // Reads two hex digits as a value from 0 to 1. In "#ff8800" channel(3) takes "88", which
        // is 136, and gives about 0.53.
        auto channel = [&](size_t at) {
            return std::stoi(text.substr(at, 2), nullptr, 16) / 255.0f;
        };
        // Without an alpha pair the colour is fully opaque.
        out = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
    }
    // One of the names, as its index.
    template <class E>
    void Choice(const std::string& key, std::initializer_list<std::pair<const char*, E>> names,
                E& out) {
        const json* value = Get(key);
        if (!value) {
            return;
        }
        // Collects the names passed over, for the error. A match returns early, so the error is
        // reached only with the complete list, such as "left, center, right".
        std::string allowed;
        for (const auto& [name, choice] : names) {
            if (value->is_string() && value->get<std::string>() == name) {
                out = choice;
                return;
            }
            allowed += allowed.empty() ? name : fmt::format(", {}", name);
        }
        Error(fmt::format("\"{}\" must be one of {}", Path(key), allowed));
    }
    // A string or an array of strings.
    void Strings(const std::string& key, std::vector<std::string>& out) {
        const json* value = Get(key);
        if (!value) {
            return;
        }
        // A lone string becomes a list of one, replacing what out held.
        if (value->is_string()) {
            out = {value->get<std::string>()};
            return;
        }
        // An empty array passes this test as well and gives an empty list.
        if (value->is_array() && std::all_of(value->begin(), value->end(),
                                             [](const json& v) { return v.is_string(); })) {
            out = value->get<std::vector<std::string>>();
            return;
        }
        Error(fmt::format("\"{}\" must be an action name or a list of them", Path(key)));
    }

  private:
    std::string Name() const {
        return path_.empty() ? "the template" : fmt::format("\"{}\"", path_);
    }

    const json& object_;
    std::string path_;
    UiTemplateProblems& problems_;
};

// The order of the reads matters: later keys refine or override what earlier ones set.
void ReadRect(FieldReader& node, UiTemplate::Node& out, UiTemplateProblems& problems) {
    const json* rect = node.Get("rect");
    if (!rect) {
        return;
    }
    FieldReader reader(
        *rect, node.Path("rect"), problems,
        {"anchor", "anchorMin", "anchorMax", "pivot", "size", "pos", "belowTopInset"});
    RectTransform& r = out.rect;
    // A "rect" that is present, even an empty one, replaces the stretched default with this one,
    // and the keys below adjust it.
    r = RectTransform({0.5f, 0.5f}, {100, 100});
    Vec2 anchor;
    if (reader.Pair("anchor", anchor)) {
        r.anchorMin = r.anchorMax = anchor;
    }
    // Read after "anchor", so either corner can be moved by itself. With "anchor" [0, 1] and
    // "anchorMax" [1, 1] the corners differ in x only, so below the width is zeroed and the height
    // keeps its 100.
    reader.Pair("anchorMin", r.anchorMin);
    reader.Pair("anchorMax", r.anchorMax);
    // A stretched axis fills its span unless a size says otherwise.
    if (r.anchorMin.x != r.anchorMax.x) {
        r.sizeDelta.x = 0;
    }
    if (r.anchorMin.y != r.anchorMax.y) {
        r.sizeDelta.y = 0;
    }
    reader.Pair("pivot", r.pivot);
    // Must follow the zeroing above, or a size given for a stretched axis would be lost.
    reader.Pair("size", r.sizeDelta);
    reader.Pair("pos", r.anchoredPosition);
    reader.Bool("belowTopInset", r.belowTopInset);
}

void ReadImage(FieldReader& node, UiTemplate::Node& out, UiTemplateProblems& problems) {
    const json* value = node.Get("image");
    if (!value) {
        return;
    }
    FieldReader reader(*value, node.Path("image"), problems,
                       {"sprite", "color", "border", "fill", "fillMethod", "raycast", "cover"});
    Image image;
    // The field is set only for a valid pair, so an image without "cover" keeps its own default.
    if (Vec2 align; reader.Pair("cover", align)) {
        image.cover = align;
    }
    reader.String("sprite", image.sprite);
    reader.Colour("color", image.color);
    reader.Float("border", image.sliceBorder);
    reader.Float("fill", image.fillAmount);
    reader.Choice(
        "fillMethod",
        {{"horizontal", Image::FillMethod::Horizontal}, {"vertical", Image::FillMethod::Vertical}},
        image.fillMethod);
    reader.Bool("raycast", image.raycastTarget);
    // Stored even if some field was faulty; Parse then rejects the whole template because of the
    // recorded error.
    out.image = image;
}

void ReadText(FieldReader& node, UiTemplate::Node& out, UiTemplateProblems& problems) {
    const json* value = node.Get("text");
    if (!value) {
        return;
    }
    FieldReader reader(
        *value, node.Path("text"), problems,
        {"text", "key", "size", "color", "align", "valign", "wrap", "outline", "raycast"});
    Text text;
    reader.String("text", text.text);
    // A label the player reads names its text by key in the strings table.
    std::string key;
    reader.String("key", key);
    // A key wins over a literal "text" because it is applied later. The lookup happens at parse
    // time, so each later Build uses the string found now.
    if (!key.empty()) {
        text.text = tb::Strings::Get(key);
    }
    reader.Float("size", text.fontSize);
    reader.Colour("color", text.color);
    reader.Choice("align",
                  {{"left", Text::Align::Left},
                   {"center", Text::Align::Center},
                   {"right", Text::Align::Right}},
                  text.alignment);
    reader.Choice("valign",
                  {{"top", Text::VerticalAlign::Top},
                   {"middle", Text::VerticalAlign::Middle},
                   {"bottom", Text::VerticalAlign::Bottom}},
                  text.verticalAlignment);
    reader.Bool("wrap", text.wrap);
    reader.Bool("raycast", text.raycastTarget);
    // The presence of an outline object switches the outline on, so an empty {} gives one with the
    // default width and colour.
    if (const json* outline = reader.Get("outline")) {
        FieldReader outlineReader(*outline, reader.Path("outline"), problems, {"width", "color"});
        if (outlineReader.IsObject()) {
            text.outline = true;
            outlineReader.Float("width", text.outlineWidth);
            outlineReader.Colour("color", text.outlineColor);
        }
    }
    out.text = text;
}

// Reads one node and then its children recursively, passing the path down so that each message can
// point at its place. The path is empty for the root only.
void ReadNode(const json& value, const std::string& path, const std::string& source,
              UiTemplate::Node& out, UiTemplateProblems& problems) {
    FieldReader node(value, path, problems,
                     {"name", "active", "rect", "scale", "image", "text", "button", "animator",
                      "class", "events", "children"});
    out.path = path.empty() ? "(root)" : path;
    out.source = source;
    if (!node.IsObject()) {
        return;
    }
    node.String("name", out.name);
    node.Bool("active", out.active);
    ReadRect(node, out, problems);
    // A single number scales x and y alike and a pair scales them separately; z stays 1. Anything
    // else gets the error from Pair.
    if (const json* scale = node.Get("scale")) {
        Vec2 pair;
        if (scale->is_number()) {
            const float s = scale->get<float>();
            out.scale = Vec3{s, s, 1};
        } else if (node.Pair("scale", pair)) {
            out.scale = Vec3{pair.x, pair.y, 1};
        }
    }
    ReadImage(node, out, problems);
    ReadText(node, out, problems);
    if (const json* button = node.Get("button")) {
        FieldReader reader(*button, node.Path("button"), problems, {"onClick", "interactable"});
        // A "button" that is not an object, such as true, is an error and adds no button.
        out.button = reader.IsObject();
        reader.Strings("onClick", out.onClick);
        reader.Bool("interactable", out.interactable);
    }
    node.Bool("animator", out.animator);
    node.String("class", out.className);
    if (const json* events = node.Get("events")) {
        if (!events->is_object()) {
            node.Error(fmt::format("\"{}\" must map event names to actions", node.Path("events")));
        } else {
            // Which events exist depends on the class, which is not looked up while parsing. Every
            // key is therefore passed as known here, and BuildNode checks it against the class.
            // The set also puts the events in name order.
            std::set<std::string> names;
            for (const auto& item : events->items()) {
                names.insert(item.key());
            }
            FieldReader eventReader(*events, node.Path("events"), problems, names);
            for (const std::string& name : names) {
                std::vector<std::string> list;
                eventReader.Strings(name, list);
                out.events.emplace_back(name, std::move(list));
            }
        }
    }
    if (const json* children = node.Get("children")) {
        if (!children->is_array()) {
            node.Error(fmt::format("\"{}\" must be a list of nodes", node.Path("children")));
            return;
        }
        // Sized once before the loop, so the reference to each child stays valid while its own
        // subtree is read.
        out.children.resize(children->size());
        for (size_t i = 0; i < children->size(); ++i) {
            ReadNode((*children)[i],
                     fmt::format("{}children[{}]", path.empty() ? "" : path + ".", i), source,
                     out.children[i], problems);
        }
    }
    // Only the root may go unnamed; BuildNode creates each child object under its name.
    if (!path.empty() && out.name.empty()) {
        node.Error(fmt::format("\"{}\" has no name", path));
    }
}

// The map keeps its entries in place as others are added, so a ClassInfo pointer from FindClass
// survives later registrations.
struct ClassRegistry {
    std::map<std::string, UiTemplateTypes::ClassInfo> classes;
    std::string fallback;
    UiTemplateTypes::ButtonFactory buttonFactory;
    std::function<void(const std::string&)> soundPlayer;
};

// Created on first use, so classes can be registered at any point of start-up.
ClassRegistry& Registry() {
    static ClassRegistry registry;
    return registry;
}

// A class behaviour on an object, with the class it was made from.
struct ClassedObject {
    GameObject* object;
    Behaviour* behaviour;
    // Points into the registry, which must not be reset while a Build is running.
    const UiTemplateTypes::ClassInfo* info;
};

// Handlers that are bound once the whole tree stands, so an action may name
// a class anywhere up the tree.
struct PendingBinding {
    GameObject* object;
    ButtonClickedEvent* event;
    std::vector<std::string> actions;
    // Template and node for log messages, such as "Popups/WinPopup at children[0]".
    std::string where;
};

// Lives for a single Build call, so handlers copy what they need from it instead of referring to
// it.
struct BuildState {
    std::vector<ClassedObject> classed;
    std::vector<PendingBinding> bindings;
};

// The search starts at the object itself, so a match there wins over one further up. Null means
// that nothing up to the top of the tree passed the test.
GameObject* Ancestor(GameObject& from, const std::function<bool(GameObject&)>& test) {
    for (Transform* t = &from.transform(); t; t = t->parent()) {
        if (test(t->gameObject())) {
            return &t->gameObject();
        }
    }
    return nullptr;
}

// The handler an action string stands for, or empty (with an error).
std::function<void()> ResolveAction(GameObject& at, const std::string& action,
                                    const BuildState& state, const std::string& where) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test. The 6 below is the length of "sound:", so "sound:Star" leaves "Star".
    if (action.rfind("sound:", 0) == 0) {
        const std::string name = action.substr(6);
        // The player is looked up when the handler runs, so one set after Build is still used.
        return [name] { UiTemplateTypes::PlaySound(name); };
    }
    if (action.rfind("trigger:", 0) == 0) {
        const std::string trigger = action.substr(8);
        GameObject* owner =
            Ancestor(at, [](GameObject& o) { return o.GetComponent<Animator>() != nullptr; });
        if (!owner) {
            Log::Error(fmt::format("UI template {}: \"{}\" has no animator for {}", where,
                                   at.name(), action));
            return {};
        }
        Animator* animator = owner->GetComponent<Animator>();
        // The animator is found now and kept as a plain pointer, so it has to live as long as the
        // handler can be called.
        return [animator, trigger] { animator->SetTrigger(trigger); };
    }
    // Goes up one object at a time, so the nearest class with the action wins and a class without
    // it is passed over. A button inside an item class that lacks "Close" thus reaches the "Close"
    // of the popup above. Only classes created by this Build are considered, not behaviours
    // already sitting above the root.
    for (Transform* t = &at.transform(); t; t = t->parent()) {
        for (const ClassedObject& classed : state.classed) {
            if (classed.object != &t->gameObject()) {
                continue;
            }
            auto found = classed.info->actions.find(action);
            if (found != classed.info->actions.end()) {
                Behaviour* behaviour = classed.behaviour;
                // Copied, so the handler does not depend on the registry entry afterwards.
                UiTemplateTypes::Action run = found->second;
                return [behaviour, run] { run(*behaviour); };
            }
        }
    }
    Log::Error(fmt::format("UI template {}: no class above \"{}\" has the action \"{}\"", where,
                           at.name(), action));
    return {};
}

// Adds a node's own components first, then its class, then its children. When the class is
// created, the image and text are therefore in place but the node's children are not.
void BuildNode(const UiTemplate::Node& node, GameObject& object, BuildState& state) {
    if (!node.name.empty() && object.transform().parent()) {
        object.SetName(node.name);
    }
    object.AddComponent<RectTransform>(node.rect);
    if (node.scale) {
        object.transform().localScale = *node.scale;
    }
    if (node.image) {
        object.AddComponent<Image>(*node.image);
    }
    if (node.text) {
        object.AddComponent<Text>(*node.text);
    }
    if (node.animator) {
        object.AddComponent<Animator>();
    }
    const std::string where = fmt::format("{} at {}", node.source, node.path);
    if (node.button) {
        ButtonClickedEvent& clicks = UiTemplateTypes::AddButton(object, node.interactable);
        // Only noted here, because the node's own class, which may offer the action, is created
        // further down.
        state.bindings.push_back({&object, &clicks, node.onClick, where});
    }
    if (!node.className.empty()) {
        const UiTemplateTypes::ClassInfo* info = UiTemplateTypes::FindClass(node.className);
        if (!info) {
            Log::Error(fmt::format("UI template {}: no class \"{}\"", where, node.className));
            // The fallback keeps the node usable after the error, and its events are then looked
            // up in the fallback class. If that is not registered either, the node stays without a
            // class and its events are skipped.
            info = UiTemplateTypes::FindClass(UiTemplateTypes::FallbackClass());
        }
        if (info) {
            Behaviour& behaviour = info->create(object);
            state.classed.push_back({&object, &behaviour, info});
            for (const auto& [event, actions] : node.events) {
                auto found = info->events.find(event);
                if (found == info->events.end()) {
                    Log::Error(fmt::format("UI template {}: class \"{}\" has no event \"{}\"",
                                           where, node.className, event));
                    continue;
                }
                // The event belongs to the behaviour just created, and its actions are bound with
                // those of the buttons.
                state.bindings.push_back({&object, &found->second(behaviour), actions, where});
            }
        }
    } else if (!node.events.empty()) {
        Log::Error(fmt::format("UI template {}: events need a class", where));
    }
    for (const UiTemplate::Node& child : node.children) {
        GameObject& childObject = GameObject::Create(child.name, &object.transform());
        BuildNode(child, childObject, state);
    }
    // Done last, so the components and children are added before the object is switched off.
    if (!node.active) {
        object.SetActive(false);
    }
}

}  // namespace

std::optional<UiTemplate> UiTemplate::Parse(const std::string& text, const std::string& source,
                                            UiTemplateProblems& problems) {
    json document;
    try {
        // Too deep nesting and malformed text arrive as separate exceptions; both end up as an
        // error in the list and no template.
        document = ParseJsonWithDepthLimit(text);
    } catch (const JsonTooDeep& error) {
        problems.Errors.push_back(error.what());
        return std::nullopt;
    } catch (const json::parse_error& error) {
        std::string what = error.what();
        // The library puts its exception id in square brackets before the message. Cutting after
        // the first "] " leaves only the readable part.
        if (const auto colon = what.find("] "); colon != std::string::npos) {
            what = what.substr(colon + 2);
        }
        problems.Errors.push_back(what);
        return std::nullopt;
    }
    auto root = std::make_shared<Node>();
    ReadNode(document, "", source, *root, problems);
    // Errors already in the list when Parse is called count too, so pass an empty one for each
    // template. Warnings do not stop it.
    if (problems.HasErrors()) {
        return std::nullopt;
    }
    return UiTemplate(std::move(root));
}

// The first pass creates objects and collects bindings, the second resolves them once every class
// in the tree is known.
void UiTemplate::Build(GameObject& root) const {
    BuildState state;
    BuildNode(*root_, root, state);
    for (const PendingBinding& binding : state.bindings) {
        for (const std::string& action : binding.actions) {
            // An action that cannot be resolved has been logged and gives an empty function; it is
            // left out and the rest of the list is still bound.
            if (auto handler = ResolveAction(*binding.object, action, state, binding.where)) {
                binding.event->AddListener(std::move(handler));
            }
        }
    }
}

const std::string& UiTemplate::Source() const {
    return root_->source;
}

const std::string& UiTemplate::RootClass() const {
    return root_->className;
}

// Registering a name again replaces the earlier entry.
void UiTemplateTypes::RegisterClass(const std::string& name, ClassInfo info) {
    Registry().classes[name] = std::move(info);
}

// Null for an unknown name. The pointer is good until Reset empties the registry.
const UiTemplateTypes::ClassInfo* UiTemplateTypes::FindClass(const std::string& name) {
    auto found = Registry().classes.find(name);
    return found == Registry().classes.end() ? nullptr : &found->second;
}

void UiTemplateTypes::SetFallbackClass(const std::string& name) {
    Registry().fallback = name;
}

const std::string& UiTemplateTypes::FallbackClass() {
    return Registry().fallback;
}

void UiTemplateTypes::SetButtonFactory(ButtonFactory factory) {
    Registry().buttonFactory = std::move(factory);
}

void UiTemplateTypes::SetSoundPlayer(std::function<void(const std::string&)> play) {
    Registry().soundPlayer = std::move(play);
}

// Clears classes, fallback, button factory and sound player together, which invalidates pointers
// obtained from FindClass.
void UiTemplateTypes::Reset() {
    Registry() = {};
}

// A registered factory takes over completely, including the interactable flag. The event it
// returns must stay in place until Build has added the listeners.
ButtonClickedEvent& UiTemplateTypes::AddButton(GameObject& object, bool interactable) {
    if (Registry().buttonFactory) {
        return Registry().buttonFactory(object, interactable);
    }
    Button& button = object.AddComponent<Button>();
    button.Interactable = interactable;
    return button.onClick;
}

// Without a player this does nothing, so "sound:" actions are harmless where no sound is set up.
void UiTemplateTypes::PlaySound(const std::string& name) {
    if (Registry().soundPlayer) {
        Registry().soundPlayer(name);
    }
}

}  // namespace tb
