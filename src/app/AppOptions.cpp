/*
 * Turns the command line into an AppOptions. CLI11 writes most values straight into the struct,
 * while size, seed and level go through locals that are checked or copied after the parse. A
 * failed parse returns nothing, with either `help` or `error` filled in.
 */
#include "AppOptions.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <cstdio>

namespace tb {

std::optional<AppOptions> ParseCommandLine(int argc, const char* const* argv, std::string& error,
                                           std::string& help) {
    AppOptions options;
    CLI::App cli{"Tumbleberry, a connect match-3 puzzle game", "tumbleberry"};
    std::string size;
    std::string seed;
    int level = 0;
    cli.add_flag("--headless", options.headless, "no window, no audio device; nothing is drawn");
    cli.add_flag("--offscreen", options.offscreen,
                 "draw into an offscreen surface with the software renderer");
    // default_str only sets what the help shows. Without --size the text stays empty and the
    // struct's own 540 and 960 apply, so the two places must be changed together.
    cli.add_option("--size", size, "window or offscreen size, WxH")->default_str("540x960");
    cli.add_option("--script", options.script, "run the commands of FILE (\"-\": standard input)");
    cli.add_option("--data-dir", options.dataDir, "folder of the settings store");
    // The option pointer is kept to ask later whether --seed was given, since an empty text alone
    // would not tell an absent seed from an empty one.
    auto* seedOption = cli.add_option("--seed", seed, "seed of every random generator");
    cli.add_option("--fps", options.fps, "frames per game second in headless mode")
        ->check(CLI::Range(1, 1000));
    cli.add_option("--levels-dir", options.levelsDir, "folder of level records N.json");
    cli.add_option("--game-config", options.gameConfig, "a game configuration record (JSON)");
    cli.add_option("--config-url", options.configUrl, "the remote-configuration endpoint");
    cli.add_option("--ca-file", options.caFile, "extra CA certificates trusted for HTTPS");
    cli.add_option("--clock", options.clock, "local date-time at start, e.g. 2026-12-24T10:00:00");
    cli.add_option("--app-version", options.appVersion, "the installed app's version text");
    cli.add_flag("--developer,!--no-developer", options.developer,
                 "show the developer's tools (the level map's unlock field); on in debug builds");
    cli.add_option("--start-scene", options.startScene, "build index of the first scene")
        ->check(CLI::Range(0, 3));
    auto* levelOption =
        cli.add_option("level", level, "a level to start at once")->check(CLI::PositiveNumber);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        // CallForHelp is itself a ParseError, so its handler has to come first, or a request for
        // help would be reported as an error.
        help = cli.help();
        return std::nullopt;
    } catch (const CLI::ParseError& failure) {
        error = failure.what();
        return std::nullopt;
    }
    if (!size.empty()) {
        int w = 0, h = 0;
        char extra = 0;
        // The trailing %c catches leftovers: "640x480" converts two items and passes, "640x480a"
        // converts three and "640" only one, so both are refused. Each side must lie between 16
        // and 8192.
        if (std::sscanf(size.c_str(), "%dx%d%c", &w, &h, &extra) != 2 || w < 16 || h < 16 ||
            w > 8192 || h > 8192) {
            error = "--size: expected WxH, e.g. 540x960, got " + size;
            return std::nullopt;
        }
        options.width = w;
        options.height = h;
    }
    if (*seedOption) {
        // Read here rather than by the option parser, which would clamp a
        // negative or too large seed into range without a word.
        std::uint64_t value = 0;
        const char* end = seed.data() + seed.size();
        auto [stop, ec] = std::from_chars(seed.data(), end, value);
        // from_chars stops at the first character that is no digit, so "12a" parses as 12 but
        // leaves `stop` short of `end` and is refused.
        if (seed.empty() || ec != std::errc() || stop != end) {
            error = "--seed: expected a whole number from 0 to 18446744073709551615, got " + seed;
            return std::nullopt;
        }
        options.seed = value;
    }
    if (*levelOption) {
        options.level = level;
    }
    return options;
}

}  // namespace tb
