#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tb {

class BaseScreen;

// "Report a problem" (the ReportButton of the pause popup and of the settings
// popup). The app installs the writer, which knows the recording, the build
// and the data folder; the buttons run it, show the player where the file went
// and offer it to the share sheet.
class ProblemReport {
  public:
    // Writes one report; the path of the file written, or nothing (logged)
    // when none could be.
    using Writer = std::function<std::optional<std::string>()>;
    static void SetWriter(Writer writer);

    // What the button does: writes the report, offers it to the share sheet
    // and opens an alert on the screen saying where it was saved.
    static void FromButton(BaseScreen* screen);

    static constexpr const char* kSavedTitle = "Report saved";
    // The file's name, then its folder.
    static constexpr const char* kSavedText = "{}\nis in\n{}";
    static constexpr const char* kFailedText = "The problem report could not be saved.";
};

}  // namespace tb
