#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tb {

// The command line of the `tumbleberry` executable.
struct AppOptions {
    bool headless = false;
    bool offscreen = false;
    int width = 540;
    int height = 960;
    std::string script;  // "-" reads standard input
    std::string dataDir;
    std::optional<std::uint64_t> seed;
    int fps = 60;
    std::string levelsDir;
    std::string gameConfig;
    std::string configUrl;
    std::string caFile;
    std::string clock;
    std::string appVersion;
    int startScene = 0;
#ifdef NDEBUG
    bool developer = false;  // the developer's tools; on in debug builds
#else
    bool developer = true;
#endif
    std::optional<int> level;  // a level number to start straight away
};

// Parses the command line. On a bad option it returns nothing and sets
// `error` to a message naming the option; on --help it returns nothing with
// `error` empty and the help text in `help`.
std::optional<AppOptions> ParseCommandLine(int argc, const char* const* argv, std::string& error,
                                           std::string& help);

}  // namespace tb
