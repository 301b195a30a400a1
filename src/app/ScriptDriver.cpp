/*
 * Turns a text script into engine actions and JSON output lines. Run reads the script line by
 * line, and Execute splits a line into words, looks the first one up in the command table and
 * gives the handler a CommandArgs to read the others from. Handlers drive the engine through the
 * driver's helpers and report trouble by throwing, which Execute turns into an error line and a
 * false result that ends the run. The built-in commands enter the same table that AddCommand fills
 * for other layers.
 */
#include "ScriptDriver.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <variant>

#include <fmt/format.h>

#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/GameTime.h"
#include "platform/time/LocalClock.h"
#include "progress/EconomyKeys.h"

namespace tb {
namespace {

// Execute splits words with this test and CommandArgs::Rest counts them again with it, so both
// must agree on what parts two words.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Drops leading blanks and the line ending; trailing spaces stay, since they
// belong to a string value at the end of the line.
std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsSpace(text[begin])) {
        ++begin;
    }
    // In a script with CRLF line endings getline leaves the '\r' on the line; kept, it would end
    // up inside string values.
    while (end > begin && (text[end - 1] == '\r' || text[end - 1] == '\n')) {
        --end;
    }
    return text.substr(begin, end - begin);
}

// Game time is summed from float steps; a target within this counts as met.
constexpr double kTimeTolerance = 1e-6;

// A script asks for at most a game day at a time, so that a typing slip
// (frames 2147483647) ends in an error line instead of a run of days.
constexpr double kMaxWaitSeconds = 24 * 60 * 60;
// The product is 5,184,000, which fits a 32-bit int.
constexpr int kMaxFrames = 24 * 60 * 60 * 60;  // a day at 60 frames a second

// The UTF-8 byte-order mark some editors put at the start of a file.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

// The words exclude the command's own name, and rest is the same text unsplit. The counter next_
// ties the two views together: it is the number of words already taken.
CommandArgs::CommandArgs(std::string command, std::vector<std::string> words, std::string rest)
    : command_(std::move(command)), words_(std::move(words)), line_(std::move(rest)) {}

// Takes the next word and moves on, so the order of calls in a handler is the order of arguments
// in the script. The text in what serves only the error message.
std::string CommandArgs::Word(const char* what) {
    if (next_ >= words_.size()) {
        throw CommandError(fmt::format("{}: missing {}", command_, what));
    }
    return words_[next_++];
}

int CommandArgs::Int(const char* what) {
    const std::string word = Word(what);
    int value = 0;
    // Overflow such as 2147483648 sets ec, while "12a" or "1.5" parses in part and leaves end
    // short of the word's end, so both checks are needed. A leading "+" is refused, a leading "-"
    // is not.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) {
        throw CommandError(
            fmt::format("{}: {} must be an integer, got \"{}\"", command_, what, word));
    }
    return value;
}

double CommandArgs::Number(const char* what) {
    const std::string word = Word(what);
    // strtod rather than from_chars, which not every standard library has for
    // floating point (the app never changes the "C" locale). Words hold no
    // blanks; a sign "+" and hexadecimal forms are refused as from_chars does.
    char* end = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
    // fail a good number.
    errno = 0;
    const double value = std::strtod(word.c_str(), &end);
    // The end test refuses trailing text such as "1.5s". strtod also accepts "inf" and "nan" as
    // whole words, and isfinite keeps those out, so callers can compare the result without a NaN
    // check.
    if (word.empty() || word[0] == '+' || word.find_first_of("xX") != std::string::npos ||
        end != word.c_str() + word.size() || errno == ERANGE || !std::isfinite(value)) {
        throw CommandError(
            fmt::format("{}: {} must be a number, got \"{}\"", command_, what, word));
    }
    return value;
}

// Finds its start by walking over next_ words in the unsplit text. For `set-pref name string  a b`
// two words are read, pos stops after "string", one blank is dropped and " a b" is returned with
// its own leading blank.
std::string CommandArgs::Rest(const char* what, bool allowEmpty) {
    // Skip the words already read, then keep the remainder as written.
    size_t pos = 0;
    for (size_t i = 0; i < next_; ++i) {
        while (pos < line_.size() && IsSpace(line_[pos])) {
            ++pos;
        }
        while (pos < line_.size() && !IsSpace(line_[pos])) {
            ++pos;
        }
    }
    if (pos < line_.size() && IsSpace(line_[pos])) {
        ++pos;  // the one separator after the last word read
    }
    // Counts every word as read, so a later End passes and a later Word reports a missing
    // argument.
    next_ = words_.size();
    std::string rest = line_.substr(std::min(pos, line_.size()));
    if (rest.empty() && !allowEmpty) {
        throw CommandError(fmt::format("{}: missing {}", command_, what));
    }
    return rest;
}

// The handlers in this source that call End do so before they act, so a line with a surplus word
// fails without having changed anything.
void CommandArgs::End() {
    if (next_ < words_.size()) {
        throw CommandError(fmt::format("{}: unexpected argument \"{}\"", command_, words_[next_]));
    }
}

ScriptDriver::ScriptDriver(Engine& engine, JsonLines& out) : engine_(engine), out_(out) {
    AddBuiltInCommands();
    // The listener captures this, which is why the destructor has to remove it and the class
    // cannot be copied.
    sceneListener_ = Scenes::AddActiveSceneChangedListener([this](int, int current) {
        out_.Write({{"scene", {{"index", current}, {"name", Scenes::ActiveName()}}}});
    });
}

ScriptDriver::~ScriptDriver() {
    Scenes::RemoveActiveSceneChangedListener(sceneListener_);
}

// A line that fails ends the run at once with 2 and the lines after it are not read. A quit
// request, looked at after each line, also leaves the rest unread but counts as success.
int ScriptDriver::Run(std::istream& script) {
    std::string line;
    bool first = true;
    while (std::getline(script, line)) {
        // Left in place, the mark would become part of the first word, and a command on the first
        // line would be unknown.
        if (first && line.starts_with(kByteOrderMark)) {
            line.erase(0, kByteOrderMark.size());
        }
        first = false;
        if (!Execute(line)) {
            return 2;
        }
        if (engine_.QuitRequested()) {
            break;
        }
    }
    return 0;
}

bool ScriptDriver::Execute(const std::string& rawLine) {
    const std::string line = Trim(rawLine);
    if (line.empty() || line[0] == '#') {
        return true;
    }
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < line.size()) {
        while (pos < line.size() && IsSpace(line[pos])) {
            ++pos;
        }
        const size_t start = pos;
        while (pos < line.size() && !IsSpace(line[pos])) {
            ++pos;
        }
        if (pos > start) {
            words.push_back(line.substr(start, pos - start));
        }
    }
    // Trim removed the leading blanks and the line is not empty, so there is at least one word and
    // it starts at position 0. That makes cutting command.size() characters below correct.
    const std::string command = words.front();
    const std::string rest = line.substr(command.size());
    words.erase(words.begin());
    auto it = commands_.find(command);
    try {
        // Thrown inside the try so that an unknown command takes the same path to an error line as
        // a failing one.
        if (it == commands_.end()) {
            throw CommandError(fmt::format("unknown command \"{}\"", command));
        }
        // Drops the one blank after the command: for `echo hi`, rest is " hi" and the handler gets
        // "hi". The test for empty is needed because substr(1) throws on an empty string.
        CommandArgs args(command, std::move(words), rest.empty() ? rest : rest.substr(1));
        it->second(args);
    } catch (const CommandError& failure) {
        out_.Write({{"error", failure.what()}});
        return false;
    } catch (const std::exception& failure) {
        // Other exceptions do not name the command, so it is put in front here. CommandError
        // derives from std::exception and must be caught first.
        out_.Write({{"error", fmt::format("{}: {}", command, failure.what())}});
        return false;
    }
    return true;
}

// A name already in the table gets the new handler, so a later layer can replace a built-in
// command.
void ScriptDriver::AddCommand(const std::string& name, Handler handler) {
    commands_[name] = std::move(handler);
}

// Replacing a part keeps its place in the list; a new key goes to the end. Dump calls the parts in
// this order.
void ScriptDriver::SetDumpPart(const std::string& key, DumpPart part) {
    for (auto& [name, existing] : dumpParts_) {
        if (name == key) {
            existing = std::move(part);
            return;
        }
    }
    dumpParts_.emplace_back(key, std::move(part));
}

nlohmann::ordered_json ScriptDriver::Dump() const {
    // The ordered object prints keys in the order they were first set. The defaults below
    // therefore fix the layout, and a part with the same key, such as "ads", changes the value
    // without moving it. Keys with no part keep their default.
    nlohmann::ordered_json dump;
    dump["frame"] = GameTime::frameCount();
    // Rounds to four decimals, so 0.0166667 prints as 0.0167.
    dump["time"] = std::round(GameTime::time() * 1e4) / 1e4;
    dump["scene"] = {{"index", Scenes::ActiveIndex()}, {"name", Scenes::ActiveName()}};
    dump["popups"] = nlohmann::ordered_json::array();
    dump["board"] = nullptr;
    dump["game"] = nullptr;
    dump["coins"] = Prefs::GetInt(EconomyKeys::Coins, 0);
    dump["lives"] = Prefs::GetInt(EconomyKeys::Lives, 0);
    dump["ads"] = {{"banner", "none"}, {"fullscreen", nullptr}};
    for (const auto& [key, part] : dumpParts_) {
        dump[key] = part();
    }
    return dump;
}

void ScriptDriver::RunFrames(int count) {
    engine_.RunFrames(count);
}

void ScriptDriver::RunSeconds(double seconds) {
    // The wait ends with the first frame that reaches the target, so it may overshoot by part of a
    // frame. For one second from zero, a sum of 0.9999999 counts as there; without the tolerance
    // one more frame would run. Zero seconds run no frame.
    const double target = GameTime::time() + seconds;
    // At a zero time scale a wait of 10 ends after about 70 unscaled seconds, without an error.
    const double realLimit = GameTime::unscaledTime() + seconds + 60;
    // Stops on a real-time bound too, so a zero time scale cannot hang a script.
    while (GameTime::time() + kTimeTolerance < target && GameTime::unscaledTime() < realLimit &&
           !engine_.QuitRequested()) {
        engine_.RunFrame();
    }
}

void ScriptDriver::FinishStartUp() {
    // The hook may already run the first frame, so the scene index is looked at only afterwards.
    // The frame below then covers a driver with no hook set.
    RunBeforeSceneCommand();
    // Before the first frame the start scene's own load is still to come; let
    // it happen first so that it does not replace the scene asked for.
    if (Scenes::ActiveIndex() < 0) {
        RunFrames(1);
    }
}

// Only queues the event; the caller has to run a frame before the game can see it. An unknown kind
// throws before anything is queued.
void ScriptDriver::QueuePointer(const std::string& kind, Vec2 position) {
    PointerEvent::Kind eventKind;
    if (kind == "down") {
        eventKind = PointerEvent::Kind::Down;
    } else if (kind == "move") {
        eventKind = PointerEvent::Kind::Move;
    } else if (kind == "up") {
        eventKind = PointerEvent::Kind::Up;
    } else {
        throw CommandError(fmt::format("pointer: expected down, move or up, got \"{}\"", kind));
    }
    Pointer::Queue({eventKind, position});
}

// The built-in commands, one function each (see PROTOCOL.md for the contract).
namespace {

void FramesCommand(ScriptDriver& driver, CommandArgs& args) {
    const int count = args.Int("frame count");
    args.End();
    if (count < 0) {
        throw CommandError("frames: the frame count must not be negative");
    }
    if (count > kMaxFrames) {
        throw CommandError(fmt::format(
            "frames: at most {} frames (a day at 60 frames a second), got {}", kMaxFrames, count));
    }
    driver.RunFrames(count);
}

// Number lets no NaN or infinity through, so the two comparisons fully bound the value.
void WaitCommand(ScriptDriver& driver, CommandArgs& args) {
    const double seconds = args.Number("seconds");
    args.End();
    if (seconds < 0) {
        throw CommandError("wait: the seconds must not be negative");
    }
    if (seconds > kMaxWaitSeconds) {
        throw CommandError(
            fmt::format("wait: at most {} seconds (a day), got {}", kMaxWaitSeconds, seconds));
    }
    driver.RunSeconds(seconds);
}

void PointerCommand(ScriptDriver& driver, CommandArgs& args) {
    const std::string kind = args.Word("down, move or up");
    const double x = args.Number("X");
    const double y = args.Number("Y");
    args.End();
    // The kind is checked in here, before the frame runs. Since each pointer line ends with its
    // own frame, a down and an up on two lines fall into different frames.
    driver.QueuePointer(kind, {static_cast<float>(x), static_cast<float>(y)});
    driver.RunFrames(1);
}

void SceneCommand(ScriptDriver& driver, CommandArgs& args) {
    const int index = args.Int("build index");
    args.End();
    // Checked before FinishStartUp, so a wrong index fails without running the start-up frames.
    if (!Scenes::Get(index)) {
        throw CommandError(fmt::format("scene: no scene with build index {}", index));
    }
    driver.FinishStartUp();
    Scenes::Load(index);
    driver.RunFrames(1);
}

void DumpCommand(ScriptDriver& driver, CommandArgs& args) {
    args.End();
    driver.Out().Write({{"dump", driver.Dump()}});
}

void PrefsCommand(ScriptDriver& driver, CommandArgs& args) {
    args.End();
    // Starts as an object so that an empty store prints {} and not null.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const PrefEntry& entry : Prefs::All()) {
        // The generic lambda assigns whichever type the entry holds, so the JSON value takes its
        // type from the stored one.
        std::visit([&](const auto& value) { values[entry.key] = value; }, entry.value);
    }
    driver.Out().Write({{"prefs", values}});
}

void SetPrefCommand(ScriptDriver&, CommandArgs& args) {
    const std::string key = args.Word("key");
    const std::string type = args.Word("type (int or string)");
    if (type == "int") {
        // Read as a double, so "5.0" and "1e3" are accepted as 5 and 1000, while 2.5 and
        // 2147483648 are refused. The range test must come before the cast, which is undefined for
        // values an int32 cannot hold.
        const double value = args.Number("integer value");
        args.End();
        if (value != std::floor(value) || value < std::numeric_limits<std::int32_t>::min() ||
            value > std::numeric_limits<std::int32_t>::max()) {
            throw CommandError("set-pref: the value must be a 32-bit integer");
        }
        Prefs::SetInt(key, static_cast<std::int32_t>(value));
    } else if (type == "string") {
        // Rest takes all remaining text, so no End is needed. An empty value is allowed: `set-pref
        // name string` stores an empty string.
        Prefs::SetString(key, args.Rest("string value", true));
    } else {
        throw CommandError(
            fmt::format("set-pref: the type must be int or string, got \"{}\"", type));
    }
}

void DelPrefCommand(ScriptDriver&, CommandArgs& args) {
    const std::string key = args.Word("key");
    args.End();
    Prefs::DeleteKey(key);
}

// Neither verb runs a frame, so the new time is in place before the script's next line.
void ClockCommand(ScriptDriver&, CommandArgs& args) {
    const std::string verb = args.Word("set or advance");
    if (verb == "set") {
        const std::string text = args.Word("ISO date-time");
        args.End();
        auto when = LocalClock::ParseIso(text);
        if (!when) {
            throw CommandError(
                fmt::format("clock: \"{}\" is not a date-time like 2026-12-24T10:00:00", text));
        }
        LocalClock::SetFixed(*when);
    } else if (verb == "advance") {
        const double seconds = args.Number("seconds");
        args.End();
        LocalClock::Advance(seconds);
    } else {
        throw CommandError(fmt::format("clock: expected set or advance, got \"{}\"", verb));
    }
}

void EchoCommand(ScriptDriver& driver, CommandArgs& args) {
    driver.Out().Write({{"echo", args.Rest("text", true)}});
}

}  // namespace

void ScriptDriver::AddBuiltInCommands() {
    using Command = void (*)(ScriptDriver&, CommandArgs&);
    const std::pair<const char*, Command> commands[] = {
        {"frames", FramesCommand},    {"wait", WaitCommand},        {"pointer", PointerCommand},
        {"scene", SceneCommand},      {"dump", DumpCommand},        {"prefs", PrefsCommand},
        {"set-pref", SetPrefCommand}, {"del-pref", DelPrefCommand}, {"clock", ClockCommand},
        {"echo", EchoCommand},
    };
    for (const auto& entry : commands) {
        // Copied out of the table because the closure outlives this local array.
        const Command command = entry.second;
        AddCommand(entry.first, [this, command](CommandArgs& args) { command(*this, args); });
    }
    // Registered apart from the table because Click is a member that reads the private UI locator.
    AddCommand("click", [this](CommandArgs& args) { Click(args); });
}

void ScriptDriver::Click(CommandArgs& args) {
    // Taken as the rest of the line, so object names may contain blanks.
    const std::string name = args.Rest("object name");
    PrepareName(name);
    // With no locator set the lookup yields nothing and ends in the same error as an unknown name.
    std::optional<Vec2> centre = uiLocator_ ? uiLocator_(name) : std::nullopt;
    if (!centre) {
        throw CommandError(fmt::format("click: no active UI object named \"{}\"", name));
    }
    // The press and the release get a frame each. The position is looked up once, so the release
    // lands on the same point even if the object moves in the frame between.
    QueuePointer("down", *centre);
    RunFrames(1);
    QueuePointer("up", *centre);
    RunFrames(1);
}

}  // namespace tb
