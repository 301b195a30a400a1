/*
 * Runs the installed report writer when the button is pressed, then passes on the outcome. The
 * optional path it returns steers the rest: with a path the report is shared and the alert names
 * the file, without one the alert shows the failure text. A null screen only drops the alert.
 */
#include "shell/ProblemReport.h"

#include <filesystem>

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/share/Share.h"
#include "shell/BaseScreen.h"
#include "shell/MessagePopups.h"

namespace tb {
namespace {

ProblemReport::Writer& InstalledWriter() {
    static ProblemReport::Writer writer;
    return writer;
}

}  // namespace

void ProblemReport::SetWriter(Writer writer) {
    InstalledWriter() = std::move(writer);
}

void ProblemReport::FromButton(BaseScreen* screen) {
    std::optional<std::string> path;
    // Calling an empty std::function throws, so a missing writer is tested for and ends up like a
    // failed write.
    if (InstalledWriter()) {
        path = InstalledWriter()();
    } else {
        Log::Warning("Problem report: no writer is installed");
    }
    if (path) {
        Share::ShareText(fmt::format("Tumbleberry problem report: {}", *path));
    }
    if (!screen) {
        return;
    }
    std::string text = kFailedText;
    // For "/data/reports/a.txt" the alert reads "a.txt", "is in", "/data/reports" on three lines.
    if (path) {
        const std::filesystem::path file(*path);
        text = fmt::format(kSavedText, file.filename().string(), file.parent_path().string());
    }
    screen->OpenPopup<AlertPopup>("Popups/AlertPopup",
                                  [text, saved = path.has_value()](AlertPopup& alert) {
                                      if (saved) {
                                          alert.SetTitle(kSavedTitle);
                                      }
                                      alert.SetText(text);
                                  });
}

}  // namespace tb
