#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Process.h"
#include "support/TempDir.h"

namespace tb {
namespace {

// Seeded games of shipped levels, replayed through the real executable: every
// output line but the log (which names local paths) must match the committed
// golden file. A changed golden file is a reviewed decision; regenerate them
// all with scripts/update-golden.sh (it runs this test with
// TB_UPDATE_GOLDEN=1, which writes the files instead of comparing).
const std::filesystem::path kReplays = std::filesystem::path(TB_SOURCE_DIR) / "tests/replays";
constexpr const char* kSeed = "20261224";

std::vector<std::string> Replay(const std::filesystem::path& script) {
    test::TempDir data;
    // The remote configuration is refused before any network is touched: a
    // lookup's time would decide how many start-up frames run.
    auto run = test::RunWithInput(
        {TB_EXECUTABLE, "--headless", "--seed", kSeed, "--fps", "60", "--config-url",
         "http://replay.invalid/", "--data-dir", data.Path().string(), "--script", script.string()},
        "");
    EXPECT_EQ(run.exitCode, 0) << script;
    std::vector<std::string> lines;
    for (const std::string& line : run.lines) {
        if (!nlohmann::json::parse(line).contains("log")) {
            lines.push_back(line);
        }
    }
    return lines;
}

std::vector<std::string> ReadLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::filesystem::path> Scripts() {
    std::vector<std::filesystem::path> scripts;
    for (const auto& entry : std::filesystem::directory_iterator(kReplays)) {
        if (entry.path().extension() == ".script") {
            scripts.push_back(entry.path());
        }
    }
    std::sort(scripts.begin(), scripts.end());
    return scripts;
}

TEST(ReplayTest, SeededGamesOfShippedLevelsMatchTheirGoldenFiles) {
    const bool update = std::getenv("TB_UPDATE_GOLDEN") != nullptr;
    const auto scripts = Scripts();
    ASSERT_FALSE(scripts.empty()) << "no replay scripts in " << kReplays;
    for (const auto& script : scripts) {
        const auto golden = kReplays / "golden" / script.filename().replace_extension(".jsonl");
        const std::vector<std::string> lines = Replay(script);
        if (update) {
            std::ofstream out(golden, std::ios::trunc);
            for (const std::string& line : lines) {
                out << line << '\n';
            }
            continue;
        }
        const std::vector<std::string> expected = ReadLines(golden);
        ASSERT_FALSE(expected.empty()) << golden << " is missing; run scripts/update-golden.sh";
        const std::string advice =
            "\n(if the game's behaviour changed on purpose, run scripts/update-golden.sh and "
            "review the diff of tests/replays/golden/ before committing it)";
        const size_t common = std::min(lines.size(), expected.size());
        for (size_t i = 0; i < common; ++i) {
            ASSERT_EQ(lines[i], expected[i]) << script.filename() << " differs from "
                                             << golden.filename() << " at line " << i + 1 << advice;
        }
        ASSERT_EQ(lines.size(), expected.size())
            << script.filename() << " gave " << lines.size() << " lines, its golden file has "
            << expected.size() << advice;
    }
}

// The same seed twice in one build gives the same game (nothing reads the
// wall clock or an unseeded generator).
TEST(ReplayTest, TheSameSeedReplaysTheSameGame) {
    const auto scripts = Scripts();
    ASSERT_FALSE(scripts.empty());
    EXPECT_EQ(Replay(scripts.front()), Replay(scripts.front()));
}

}  // namespace
}  // namespace tb
