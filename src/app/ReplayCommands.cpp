/*
 * Runs the scripts that problem reports consist of. One command restores the random streams and
 * asks for the level without running a frame itself; the step lines after it then drive the engine
 * with the recorded durations and inputs. The order is therefore fixed: replay-level first, then
 * the steps as they were recorded. A third command writes a new report from the current run
 * through the given writer. Malformed words end in a CommandError that names the command.
 */
#include "ReplayCommands.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "ProblemReportWriter.h"
#include "ScriptDriver.h"
#include "model/SceneIndex.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/engine/AppLifecycle.h"
#include "platform/engine/Engine.h"
#include "platform/input/Keys.h"
#include "platform/input/Pointer.h"
#include "play/StartLevel.h"

namespace tb {
namespace {

// A float written in its shortest exact form reads back to the same float
// through strtof (not through a double, which could round twice).
float ExactFloat(CommandArgs& args, const char* what) {
    const std::string word = args.Word(what);
    char* end = nullptr;
    const float value = std::strtof(word.c_str(), &end);
    // The whole word has to be used up, so "1.5x" is refused. isfinite also turns away "nan",
    // "inf" and numbers too large for a float, which strtof itself accepts or turns into infinity.
    if (word.empty() || end != word.c_str() + word.size() || !std::isfinite(value)) {
        throw CommandError(
            fmt::format("{}: {} must be a number, got \"{}\"", args.Command(), what, word));
    }
    return value;
}

std::uint64_t Unsigned(const std::string& command, const std::string& word, const char* what) {
    std::uint64_t value = 0;
    // from_chars takes no leading space or sign, so "-1" fails instead of wrapping round to a huge
    // number, and a value beyond 64 bits is reported as an error too.
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) {
        throw CommandError(
            fmt::format("{}: {} must be a whole number, got \"{}\"", command, what, word));
    }
    return value;
}

LevelEntry EntryNamed(const std::string& word) {
    if (word == "map") {
        return LevelEntry::LevelMap;
    }
    if (word == "next") {
        return LevelEntry::NextLevel;
    }
    if (word == "direct") {
        return LevelEntry::Direct;
    }
    throw CommandError(fmt::format("replay-level: expected map, next or direct, got \"{}\"", word));
}

void ReplayLevel(ScriptDriver& driver, CommandArgs& args) {
    // The whole line is parsed and checked before anything changes, so a bad word leaves the
    // random streams and the scene as they were.
    const int number = args.Int("level number");
    const LevelEntry from = EntryNamed(args.Word("map, next or direct"));
    const std::uint64_t seed = Unsigned("replay-level", args.Word("seed"), "the seed");
    std::vector<std::pair<std::string, std::uint64_t>> draws;
    while (!args.Empty()) {
        const std::string word = args.Word("STREAM=DRAWS");
        // "board=40" gives the name "board" and 40 draws. An empty name is refused here, and an
        // empty count by Unsigned.
        const size_t equals = word.find('=');
        if (equals == std::string::npos || equals == 0) {
            throw CommandError(
                fmt::format("replay-level: expected STREAM=DRAWS, got \"{}\"", word));
        }
        draws.emplace_back(word.substr(0, equals),
                           Unsigned("replay-level", word.substr(equals + 1), "the draws"));
    }
    if (number < 1) {
        throw CommandError("replay-level: the level number must be 1 or more");
    }
    // Done before seeding, so that random numbers drawn while starting up cannot shift the
    // restored streams.
    driver.FinishStartUp();
    // Nothing draws between here and the level's build in the next frame.
    Random::SetRootSeed(seed);
    // Has to follow the seeding, because the draws to skip are counted from the start of the
    // seeded streams.
    for (const auto& [name, count] : draws) {
        Random::SkipDraws(name, count);
    }
    // The request is made before the scene load is asked for, so it is ready when the Game scene
    // is built. That happens in the first frame of the next step.
    RequestLevel({number, from, std::nullopt});
    Scenes::Load(SceneIndex::Game);
}

void Step(ScriptDriver& driver, CommandArgs& args) {
    const float seconds = ExactFloat(args, "seconds");
    const int count = args.Int("frame count");
    // Zero seconds is allowed, since a recorded frame may have taken no measurable time; a count
    // below 1 would leave the inputs without a frame.
    if (seconds < 0 || count < 1) {
        throw CommandError("step: the seconds must not be negative and the count at least 1");
    }
    // Inputs are handed over in the order written, before a frame runs. Pointer and back events
    // wait in their queues for the first frame, while the background state is switched at once.
    while (!args.Empty()) {
        const std::string input = args.Word("input");
        if (input == "down" || input == "move" || input == "up") {
            const float x = ExactFloat(args, "X");
            const float y = ExactFloat(args, "Y");
            Pointer::Queue({input == "down" ? PointerEvent::Kind::Down
                            : input == "up" ? PointerEvent::Kind::Up
                                            : PointerEvent::Kind::Move,
                            {x, y}});
        } else if (input == "back") {
            Keys::QueueBack();
        } else if (input == "background" || input == "foreground") {
            AppLifecycle::SetInBackground(input == "background");
        } else {
            throw CommandError(fmt::format(
                "step: expected down, move, up, back, background or foreground, got \"{}\"",
                input));
        }
    }
    Engine& engine = driver.GetEngine();
    // Stops early when the game asks to quit. The exact duration is passed to the engine, so the
    // replay does not depend on how fast this machine runs.
    for (int i = 0; i < count && !engine.QuitRequested(); ++i) {
        engine.RunFrameOf(seconds);
    }
}

}  // namespace

void AddReplayCommands(ScriptDriver& driver, ProblemReportWriter& writer) {
    driver.AddCommand("replay-level", [&driver](CommandArgs& args) { ReplayLevel(driver, args); });
    driver.AddCommand("step", [&driver](CommandArgs& args) { Step(driver, args); });
    // Keeps a reference to the writer, which must live as long as the command can be called.
    driver.AddCommand("report", [&writer](CommandArgs& args) {
        args.End();
        // Passes true so that the frame now running is included, unlike a report from the button,
        // which leaves it out.
        if (!writer.Write(true)) {
            throw CommandError("report: the report could not be written");
        }
    });
}

}  // namespace tb
