/*
 * Lets a script see the help the player is being given. Two dump parts turn the current tutorial
 * step and the idle hint into JSON, and a command looks up one text by its key. Apart from these,
 * an object that installs a haptics observer for its own lifetime prints a line for each vibration
 * reported to it. The command and the observer keep references to the driver and the output, so
 * those must outlive them.
 */
#include "HelpCommands.h"

#include "JsonLines.h"
#include "ScriptDriver.h"
#include "platform/haptics/Haptics.h"
#include "platform/strings/Strings.h"
#include "play/IdleHint.h"
#include "play/Tutorials.h"

namespace tb {

namespace {

nlohmann::ordered_json Cells(const std::vector<std::pair<int, int>>& cells) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [column, row] : cells) {
        // The braces make a nested two-number array, so the cell in column 2, row 5 is added as
        // [2,5].
        list.push_back({column, row});
    }
    return list;
}

nlohmann::ordered_json DumpTutorial() {
    // A missing Tutorials object and one with nothing to show both end as nullopt, and so as JSON
    // null.
    const auto shown = Tutorials::Instance ? Tutorials::Instance->Current() : std::nullopt;
    if (!shown) {
        return nullptr;
    }
    return {{"id", shown->id}, {"text", shown->text}, {"cells", Cells(shown->cells)}};
}

nlohmann::ordered_json DumpHint() {
    if (!IdleHint::Instance || !IdleHint::Instance->IsShowing()) {
        return nullptr;
    }
    return Cells(IdleHint::Instance->Cells());
}

}  // namespace

void AddHelpCommands(ScriptDriver& driver) {
    driver.AddCommand("string", [&driver](CommandArgs& args) {
        const std::string key = args.Word("a key of the strings table");
        args.End();
        driver.Out().Write({{"string", {{"key", key}, {"text", Strings::Get(key)}}}});
    });
    driver.SetDumpPart("tutorial", [] { return DumpTutorial(); });
    driver.SetDumpPart("hint", [] { return DumpHint(); });
}

HapticLines::HapticLines(JsonLines& out) {
    Haptics::SetObserver([&out](std::string_view kind, int milliseconds) {
        out.Write({{"haptic", kind}, {"ms", milliseconds}});
    });
}

HapticLines::~HapticLines() {
    Haptics::SetObserver(nullptr);
}

}  // namespace tb
