#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tb {

// "Report a problem" files: from the moment a level's scene begins to build it
// keeps where the input recording, the random streams and the clock stood and
// which settings the level read; a report turns that into one driver script
// in the data folder (with a screenshot beside it where there is a window)
// that `--script` replays headless to the same board, score and outcome.
class ProblemReportWriter {
  public:
    // Told the path of every report written (the script driver prints it).
    using Written = std::function<void(const std::string& path)>;

    // contentOptions: the command-line options that changed the content
    // played (levels, game configuration), which a replay needs too.
    ProblemReportWriter(std::string dataFolder, Written written, std::string contentOptions = {});
    ~ProblemReportWriter();
    ProblemReportWriter(const ProblemReportWriter&) = delete;
    ProblemReportWriter& operator=(const ProblemReportWriter&) = delete;

    // Writes a report of the level since it started; withRunningFrame: also the
    // frame now running (false from a button, whose press ends the report).
    std::optional<std::string> Write(bool withRunningFrame);
    // The report's text, as written.
    std::string Text(bool withRunningFrame) const;

  private:
    std::string dataFolder_;
    Written written_;
    std::string contentOptions_;
};

}  // namespace tb
