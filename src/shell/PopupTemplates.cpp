/*
 * Turns JSON template files into resources that can be built by path, and tells the template
 * system which classes, buttons and sounds they may use. EnsureRegistered is the guarded way in:
 * it registers the classes, then walks the folder. Each file passes from RegisterFolder through
 * RegisterFile to RegisterText, which parses it and stores a builder. A file that fails is logged
 * and skipped, and the rest still load.
 */
#include "shell/PopupTemplates.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Resources.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/ui/Animator.h"
#include "shell/AnimatedButton.h"
#include "shell/LoadingOverlays.h"
#include "shell/MessagePopups.h"
#include "shell/PopUpObj.h"
#include "shell/SceneTransitionObj.h"
#include "sound/SoundPlayer.h"

namespace tb {
namespace {

// The folder of UI templates below the content root.
constexpr const char* kFolder = "ui";
// Marks a set of resources whose templates are registered (resources are
// cleared with the engine).
constexpr const char* kSentinel = "UiTemplates/Registered";

// The list is a local static, created on first use, so a registrar may be added even while other
// files' globals are still being initialised.
std::vector<void (*)()>& registrars() {
    static std::vector<void (*)()> list;
    return list;
}

// The builder holds a share of the parsed template, which keeps it alive as long as the resource;
// the text is parsed once however often the template is built.
void Register(const std::string& resourcePath, std::shared_ptr<const UiTemplate> ui) {
    Resources::Register(resourcePath, [ui](GameObject& root) { ui->Build(root); });
}

void RegisterMessagePopupClasses() {
    PopupTemplates::RegisterPopupClass<AlertPopup>(
        "AlertPopup", {{"OnButtonPressed", &AlertPopup::OnButtonPressed},
                       {"OnCloseButtonPressed", &AlertPopup::OnCloseButtonPressed}});
    PopupTemplates::RegisterPopupClass<ConfirmationPopup>(
        "ConfirmationPopup",
        {{"OnAcceptButtonPressed", &ConfirmationPopup::OnAcceptButtonPressed},
         {"OnCancelButtonPressed", &ConfirmationPopup::OnCancelButtonPressed}});
}

void RegisterTransitionClasses() {
    PopupTemplates::RegisterClass<SceneTransitionObj>("SceneTransitionObj");
    PopupTemplates::RegisterClass<PopUpObj>("PopUpObj",
                                            {{"OnButtonPressed", &PopUpObj::OnButtonPressed}});
    PopupTemplates::RegisterClass<LoaderScript>("LoaderScript");
    PopupTemplates::RegisterClass<LoadingPopUp>("LoadingPopUp");
}

}  // namespace

void PopupTemplates::RegisterClasses() {
    UiTemplateTypes::SetButtonFactory(
        [](GameObject& object, bool interactable) -> ButtonClickedEvent& {
            // An Animator already on the object is kept and one is added only where there is none,
            // so the object has one before AnimatedButton arrives.
            if (!object.GetComponent<Animator>()) {
                object.AddComponent<Animator>();
            }
            AnimatedButton& button = object.AddComponent<AnimatedButton>();
            button.Interactable = interactable;
            return button.onClick;
        });
    UiTemplateTypes::SetSoundPlayer(
        [](const std::string& name) { SoundPlayer::PlaySoundFx(name); });
    RegisterPopupClass<Popup>("Popup");
    UiTemplateTypes::SetFallbackClass("Popup");
    RegisterMessagePopupClasses();
    RegisterTransitionClasses();
    // Registrars run on every call, not just the first, so their classes come back whenever the
    // shell's own are installed again.
    for (void (*registrar)() : registrars()) {
        registrar();
    }
}

// Adding only stores the function: one added after RegisterClasses has run takes effect at the
// next run. Duplicates are found by comparing function pointers.
void PopupTemplates::AddClassRegistrar(void (*registrar)()) {
    std::vector<void (*)()>& list = registrars();
    if (std::find(list.begin(), list.end(), registrar) == list.end()) {
        list.push_back(registrar);
    }
}

void PopupTemplates::EnsureRegistered() {
    if (Resources::Exists(kSentinel)) {
        return;
    }
    // The marker builds nothing; only its existence counts. It is set whatever the folder then
    // yields, so later calls do not retry broken templates, and it goes when the resources are
    // cleared, which lets the next call register everything again.
    Resources::Register(kSentinel, [](GameObject&) {});
    RegisterClasses();
    RegisterFolder(kFolder);
}

bool PopupTemplates::RegisterText(const std::string& text, const std::string& resourcePath) {
    UiTemplateProblems problems;
    std::optional<UiTemplate> ui = UiTemplate::Parse(text, resourcePath, problems);
    for (const std::string& warning : problems.Warnings) {
        Log::Warning(fmt::format("UI template {}: {}", resourcePath, warning));
    }
    for (const std::string& error : problems.Errors) {
        Log::Error(fmt::format("UI template {}: {}", resourcePath, error));
    }
    // Only a missing result rejects the template; warnings are logged and the template is still
    // registered.
    if (!ui) {
        Log::Error(fmt::format("UI template {} is broken and was not loaded", resourcePath));
        return false;
    }
    Register(resourcePath, std::make_shared<const UiTemplate>(std::move(*ui)));
    return true;
}

bool PopupTemplates::RegisterFile(const std::string& file, const std::string& resourcePath) {
    std::optional<std::string> text = Files::ReadText(file);
    if (!text) {
        Log::Error(fmt::format("UI template {}: cannot read {}", resourcePath, file));
        return false;
    }
    return RegisterText(*text, resourcePath);
}

int PopupTemplates::RegisterFolder(const std::string& folder) {
    namespace fs = std::filesystem;
    const fs::path root = Files::ContentPath(folder);
    std::vector<std::string> files = Files::ListContent(folder);
    if (files.empty()) {
        Log::Error(fmt::format("UI templates: no templates found in {}", root.string()));
    }
    int loaded = 0;
    for (const std::string& file : files) {
        if (fs::path(file).extension() != ".json") {
            continue;
        }
        // The resource path is the file's path below the root without its extension: with root
        // "content/ui", "content/ui/Menu/Shop.json" becomes "Menu/Shop.json", then "Menu/Shop".
        // generic_string gives forward slashes on every platform, so the paths used in code match.
        const std::string resourcePath =
            fs::path(file).lexically_relative(root).replace_extension().generic_string();
        loaded += RegisterFile(file, resourcePath) ? 1 : 0;
    }
    return loaded;
}

}  // namespace tb
