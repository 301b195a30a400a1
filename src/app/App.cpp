/*
 * Runs the program once from its arguments: options are parsed and checked, services are
 * installed, the engine is built with its backend, and then either a script or the engine's own
 * loop runs to its end. A refused option returns before any service is installed. Lifetimes follow
 * from the order of declarations, since locals are destroyed in reverse: the engine and its
 * device's services go at the end of the inner block, the settings store and the clock only when
 * the function returns.
 */
#include "App.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <fmt/format.h>

#include "AppOptions.h"
#include "AppServices.h"
#include "Backends.h"
#include "BoardCommands.h"
#include "HelpCommands.h"
#include "JsonLines.h"
#include "MenuCommands.h"
#include "OutsideServices.h"
#include "PerfCommands.h"
#include "PopupCommands.h"
#include "PowerupCommands.h"
#include "ProblemReportWriter.h"
#include "ReplayCommands.h"
#include "SceneTable.h"
#include "ScriptDriver.h"
#include "ServiceCommands.h"
#include "SoundLines.h"
#include "TransitionCommands.h"
#include "UiCommands.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/prefs/DataFolder.h"
#include "platform/strings/Strings.h"
#include "platform/time/LocalClock.h"

namespace tb {
namespace {

// The text goes to stderr in either mode; a scripted run also gets it as a JSON line, so a program
// reading stdout sees the failure. The result is the exit code for RunApp to return.
int Fail(JsonLines& out, bool scripted, const std::string& message) {
    if (scripted) {
        out.Write({{"error", message}});
    }
    std::fprintf(stderr, "tumbleberry: %s\n", message.c_str());
    return 2;
}

}  // namespace

int RunApp(int argc, const char* const* argv) {
    JsonLines out(stdout);
    std::string error, help;
    std::optional<AppOptions> parsed = ParseCommandLine(argc, argv, error, help);
    bool scripted = false;
    // A failed parse yields no options, so the raw arguments decide whether its error is also
    // written as JSON.
    for (int i = 1; i < argc; ++i) {
        scripted = scripted || std::string(argv[i]) == "--script";
    }
    if (!parsed) {
        if (error.empty()) {
            std::fputs(help.c_str(), stdout);
            return 0;
        }
        return Fail(out, scripted, error);
    }
    const AppOptions& options = *parsed;

    // In script mode every log line is a JSON line of the output.
    std::optional<ScopedLogSink> jsonLog;
    if (!options.script.empty()) {
        // The sink holds a reference to `out`, which is declared earlier and therefore outlives
        // it.
        jsonLog.emplace([&out](LogLevel level, std::string_view text) {
            out.Write({{"log", {{"level", LogLevelName(level)}, {"text", text}}}});
        });
    }

    std::optional<long long> clockStart;
    if (!options.clock.empty()) {
        clockStart = LocalClock::ParseIso(options.clock);
        if (!clockStart) {
            return Fail(out, scripted,
                        fmt::format("--clock: \"{}\" is not a date-time like 2026-12-24T10:00:00",
                                    options.clock));
        }
    }

    std::ifstream scriptFile;
    if (!options.script.empty() && options.script != "-") {
        // The error_code overload does not throw: a path that cannot be examined counts as no
        // folder and is left to the open below. Folders are refused first because opening one as a
        // stream can succeed on some systems.
        std::error_code ignored;
        if (std::filesystem::is_directory(options.script, ignored)) {
            return Fail(out, scripted,
                        fmt::format("--script: {} is a folder, not a script file", options.script));
        }
        scriptFile.open(options.script);
        if (!scriptFile) {
            return Fail(out, scripted, fmt::format("--script: cannot read {}", options.script));
        }
    }

    // The texts in the device's language, English where it has none.
    Strings::UseLanguages(Strings::PreferredLanguages());
    // The services that outlive the engine, then the engine with its device's own.
    AppServices services;
    const std::string dataFolder = options.dataDir.empty() ? DefaultDataFolder() : options.dataDir;
    InstallSettings(services, dataFolder);
    if (clockStart) {
        InstallFixedClock(services, *clockStart);
    }
    InstallBuildSettings(services, options.configUrl, options.appVersion, options.developer);
    InstallSceneChanger(services);
    int exitCode = 0;
    {
        OutsideServices outside(options);
        Engine engine(EngineOptions{options.seed, options.startScene}, MakeBackend(options));
        // Declared after the engine so that it is destroyed first: its uninstall steps detach the
        // audio and haptics fronts while the engine still exists.
        AppServices deviceServices;
        InstallDeviceServices(deviceServices, engine.Device());
        RegisterScenes();
        ApplyBoardOptions(options);
        // Each option is added with a leading space, so folder L and file G give " --levels-dir L
        // --game-config G" and substr(1) drops the first space. The empty text is passed on as it
        // is, because substr(1) on it would throw.
        std::string contentOptions;
        if (!options.levelsDir.empty()) {
            contentOptions += " --levels-dir " + options.levelsDir;
        }
        if (!options.gameConfig.empty()) {
            contentOptions += " --game-config " + options.gameConfig;
        }
        ProblemReportWriter reports(
            dataFolder,
            [&out, scripted](const std::string& path) {
                if (scripted) {
                    out.Write({{"report", path}});
                }
            },
            contentOptions.empty() ? contentOptions : contentOptions.substr(1));
        if (!options.script.empty()) {
            ScriptDriver driver(engine, out);
            AddBoardCommands(driver);
            AddPowerupCommands(driver);
            SoundLines soundLines(out);
            HapticLines hapticLines(out);
            AddUiCommands(driver);
            AddPopupCommands(driver);
            AddTransitionCommands(driver);
            AddServiceCommands(driver);
            AddMenuCommands(driver);
            AddPerfCommands(driver);
            AddReplayCommands(driver, reports);
            AddHelpCommands(driver);
            // The commands have to be added before this call, which works through the whole
            // script. Without a script the exit code stays 0.
            exitCode = driver.Run(options.script == "-" ? std::cin : scriptFile);
        } else {
            engine.RunUntilQuit();
        }
    }
    return exitCode;
}

}  // namespace tb
