/*
 * Turns the level being played into a driver script that can replay it. When a level starts, a
 * listener stores the position of the input recording, the random streams, the clock and a copy of
 * the settings; from then on a read observer collects the keys that are asked for. Text joins that
 * state with the frames recorded since, and Write puts the result into a file. The state is shared
 * by the whole process and the listeners are global, so one writer should exist at a time.
 */
#include "ProblemReportWriter.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "Backends.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/input/InputRecording.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/LocalClock.h"
#include "play/StartLevel.h"
#include "services/GlobalVariables.h"
#include "shell/ProblemReport.h"

namespace tb {
namespace {

// Where the level of this run started; one level at a time.
struct LevelStart {
    bool started = false;
    int number = 1;
    LevelEntry from = LevelEntry::Direct;
    InputRecording::Mark mark;
    std::uint64_t rootSeed = 0;
    // How many numbers each named stream had given by the start. Together with the root seed this
    // fixes where the streams stood, because a replay seeds again and skips that many draws.
    std::vector<std::pair<std::string, std::uint64_t>> streamDraws;
    std::string clock;
    // The whole store is copied, since nobody knows yet which keys the level will read, and play
    // may change a value before the report is written.
    std::map<std::string, PrefValue, std::less<>> storeAtStart;
    // The transparent comparison lets NoteRead search with a string_view without building a
    // string.
    std::set<std::string, std::less<>> keysRead;
};

// Lives outside the writer because OnLevelStart and NoteRead are plain functions with no object to
// reach it through.
LevelStart& Current() {
    static LevelStart start;
    return start;
}

void NoteRead(std::string_view key) {
    std::set<std::string, std::less<>>& read = Current().keysRead;
    // Looks first, so that a string is allocated for the first read of a key and not for the many
    // repeats.
    if (read.find(key) == read.end()) {
        read.emplace(key);
    }
}

void OnLevelStart(const LevelRequest& request) {
    LevelStart& start = Current();
    // Replaces everything at once, so keys and stream positions of the level before cannot leak
    // into this report.
    start = LevelStart{};
    start.started = true;
    start.number = request.Number;
    start.from = request.From;
    start.mark = InputRecording::CurrentFrame();
    start.rootSeed = Random::RootSeed();
    start.streamDraws = Random::StreamDraws();
    start.clock = LocalClock::NowIso();
    for (PrefEntry& entry : Prefs::All()) {
        start.storeAtStart.emplace(std::move(entry.key), std::move(entry.value));
    }
    // Set after the copy is taken, and left in place until the writer is destroyed; the next level
    // sets the same observer again.
    Prefs::SetReadObserver(NoteRead);
}

// The words must stay the ones that replay-level parses. LevelMap leaves the switch so that the
// function returns on all paths.
const char* EntryName(LevelEntry from) {
    switch (from) {
        case LevelEntry::Direct:
            return "direct";
        case LevelEntry::NextLevel:
            return "next";
        case LevelEntry::LevelMap:
            break;
    }
    return "map";
}

// One settings-store value as the driver command that restores it.
std::string PrefLine(const std::string& key, const PrefValue* value) {
    // A null value means the key was absent, so the replay has to delete it rather than write a
    // default. A key "lives" holding the number 3 gives "set-pref lives int 3".
    if (!value) {
        return fmt::format("del-pref {}\n", key);
    }
    if (const auto* number = std::get_if<std::int32_t>(value)) {
        return fmt::format("set-pref {} int {}\n", key, *number);
    }
    // std::get throws if the variant holds something else, so another kind of PrefValue needs its
    // own branch above this line.
    const std::string& text = std::get<std::string>(*value);
    // A script has one command per line, so a line break inside the value would make the rest of
    // it read as a new command.
    if (text.find_first_of("\r\n") != std::string::npos) {
        return fmt::format("# {} holds a text of several lines, not restored\n", key);
    }
    return fmt::format("set-pref {} string {}\n", key, text);
}

// These words are the ones the step command accepts, so a new kind needs a change in both places.
const char* InputWord(RecordedInput::Kind kind) {
    switch (kind) {
        case RecordedInput::Kind::Down:
            return "down";
        case RecordedInput::Kind::Move:
            return "move";
        case RecordedInput::Kind::Up:
            return "up";
        case RecordedInput::Kind::Back:
            return "back";
        case RecordedInput::Kind::Background:
            return "background";
        case RecordedInput::Kind::Foreground:
            break;
    }
    return "foreground";
}

bool IsPointer(RecordedInput::Kind kind) {
    return kind == RecordedInput::Kind::Down || kind == RecordedInput::Kind::Move ||
           kind == RecordedInput::Kind::Up;
}

// The frames as `step` lines: a run of frames of one duration without input
// is one line; a frame with input carries it. Numbers are written in their
// shortest exact form, so they read back to the same floats.
std::string StepLines(const InputRecording::Span& span) {
    std::string lines;
    size_t next = 0;
    const size_t frames = span.frameSeconds.size();
    for (size_t f = 0; f < frames;) {
        const float seconds = span.frameSeconds[f];
        std::string inputs;
        // The index only moves forward, so the inputs must be sorted by frame, counted from the
        // start of the span.
        while (next < span.inputs.size() && span.inputs[next].frame == f) {
            const RecordedInput& input = span.inputs[next++];
            inputs += fmt::format(" {}", InputWord(input.kind));
            if (IsPointer(input.kind)) {
                inputs += fmt::format(" {} {}", input.position.x, input.position.y);
            }
        }
        size_t run = 1;
        if (inputs.empty()) {
            // Five frames of 0.5 seconds with a press in frame 3 give "step 0.5 3", then "step 0.5
            // 1 down 10 20", then "step 0.5 1". The first run stops before frame 3 because a step
            // feeds its inputs to its first frame. Durations are compared exactly, as merging
            // nearly equal ones would change the replay.
            const size_t nextInputFrame =
                next < span.inputs.size() ? span.inputs[next].frame : frames;
            while (f + run < frames && f + run < nextInputFrame &&
                   span.frameSeconds[f + run] == seconds) {
                ++run;
            }
        }
        lines += fmt::format("step {} {}{}\n", seconds, run, inputs);
        f += run;
    }
    return lines;
}

// "report-20261224-100000": the local date and time, digits only.
std::string ReportFileStem() {
    std::string stamp;
    for (const char c : LocalClock::NowIso()) {
        if (c == 'T') {
            stamp += '-';
        } else if (c >= '0' && c <= '9') {
            stamp += c;
        }
    }
    return "report-" + stamp;
}

}  // namespace

ProblemReportWriter::ProblemReportWriter(std::string dataFolder, Written written,
                                         std::string contentOptions)
    : dataFolder_(std::move(dataFolder)),
      written_(std::move(written)),
      contentOptions_(std::move(contentOptions)) {
    // Forgets a level noted under an earlier writer, since the state outlives the object.
    Current() = LevelStart{};
    SetLevelStartListener(OnLevelStart);
    // The callback holds this, which is why the destructor takes it out again and the class cannot
    // be copied.
    ProblemReport::SetWriter([this] { return Write(false); });
}

ProblemReportWriter::~ProblemReportWriter() {
    ProblemReport::SetWriter({});
    SetLevelStartListener({});
    Prefs::SetReadObserver(nullptr);
}

std::string ProblemReportWriter::Text(bool withRunningFrame) const {
    const LevelStart& start = Current();
    std::string text = "# Tumbleberry problem report\n";
    text += fmt::format("# version {}, written {}\n", AdPackage::GlobalVariables::appVersion(),
                        LocalClock::NowIso());
    if (!start.started) {
        // Without a level there is nothing to replay, so each line is a comment, the settings
        // included, and the file does nothing when run as a script.
        text += "# No level was played in this run; the settings store as it is now:\n";
        for (const PrefEntry& entry : Prefs::All()) {
            text += "# " + PrefLine(entry.key, &entry.value);
        }
        return text;
    }
    const InputRecording::Span span = InputRecording::Since(start.mark, withRunningFrame);
    text += fmt::format("# level {}, seed {}, started {}; {} frames, {} inputs\n", start.number,
                        start.rootSeed, start.clock, span.frameSeconds.size(), span.inputs.size());
    if (!span.complete) {
        text +=
            "# The level ran longer than the recording holds: its start is lost, and this\n"
            "# replay does not reach the same end.\n";
    }
    text += "# Replay it headless into an empty data folder:\n";
    text += fmt::format("#   tumbleberry --headless --script THIS_FILE --data-dir EMPTY_FOLDER{}\n",
                        contentOptions_.empty() ? "" : " " + contentOptions_);
    // The clock and the settings come before replay-level because the script runs from top to
    // bottom and the level must find them in place.
    text += fmt::format("clock set {}\n", start.clock);
    text += "# The settings the level read, as they were when it started.\n";
    for (const std::string& key : start.keysRead) {
        // Uses the value from the start even if the level has changed it since. A key that was
        // read but missing from the copy becomes a del-pref line.
        auto found = start.storeAtStart.find(key);
        text += PrefLine(key, found == start.storeAtStart.end() ? nullptr : &found->second);
    }
    text +=
        fmt::format("replay-level {} {} {}", start.number, EntryName(start.from), start.rootSeed);
    // Each stream becomes one word, such as "board=40". The reader splits at spaces and at the
    // first equals sign, so a stream name may contain neither.
    for (const auto& [name, draws] : start.streamDraws) {
        text += fmt::format(" {}={}", name, draws);
    }
    text += "\n";
    text += StepLines(span);
    // Prints the state the replay ends in, to compare with what the player saw.
    text += "dump\n";
    return text;
}

std::optional<std::string> ProblemReportWriter::Write(bool withRunningFrame) {
    std::error_code error;
    // The error_code forms keep a file system failure from throwing; a folder that could not be
    // made shows up when the file is written.
    std::filesystem::create_directories(dataFolder_, error);
    const std::string stem =
        (std::filesystem::absolute(dataFolder_, error) / ReportFileStem()).string();
    std::string path = stem + ".txt";
    // Two reports within the same second share a stem, so the second one gets "-2", the next "-3",
    // and no earlier report is overwritten.
    for (int copy = 2; std::filesystem::exists(path, error); ++copy) {
        path = fmt::format("{}-{}.txt", stem, copy);
    }
    {
        // The inner scope closes the file before its path is logged and handed on.
        std::ofstream file(path, std::ios::binary);
        file << Text(withRunningFrame);
        if (!file) {
            Log::Error(fmt::format("Problem report could not be written to {}", path));
            return std::nullopt;
        }
    }
    Log::Info(fmt::format("Problem report written to {}", path));
    if (Engine::Exists() && !Engine::Instance().Device().IsHeadless()) {
        Engine& engine = Engine::Instance();
        // Cuts the four characters of ".txt", so the picture has the same name as its report, copy
        // number included.
        const std::string picture = path.substr(0, path.size() - 4) + ".png";
        SaveScreenshot(engine.Device(), engine.Graph(), picture);
    }
    // The callback is optional, and calling an empty std::function would throw.
    if (written_) {
        written_(path);
    }
    return path;
}

}  // namespace tb
