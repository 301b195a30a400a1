// The game in a real window on an X display (Xvfb in CI), played with real
// mouse and keyboard events sent by xdotool, as a player plays it. The
// script driver sets the scene up and reports; the presses are the X
// server's own. While the driver waits for its next command no frame runs,
// so the events of a whole click arrive in one frame, as in a slow frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "support/LevelRecords.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using nlohmann::json;

std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) {
            text += buffer;
        }
        pclose(pipe);
    }
    return text;
}

class RealWindowPlayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display) {
            GTEST_SKIP() << "no X display (run under xvfb-run)";
        }
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh installs it)";
        }
        if (const char* driver = std::getenv("SDL_VIDEODRIVER")) {
            previousDriver_ = driver;
        }
        setenv("SDL_VIDEODRIVER", "x11", 1);
    }

    void TearDown() override {
        Finish();
        if (previousDriver_) {
            setenv("SDL_VIDEODRIVER", previousDriver_->c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

    // Ends the game of the scene played, ready for the next.
    void Finish() {
        if (game_) {
            game_->CloseInput();
            game_->Wait();
            game_.reset();
        }
        lines_.clear();
        window_.clear();
    }

    void Launch(std::vector<std::string> extra) {
        std::vector<std::string> argv = {TB_EXECUTABLE,        "--script", "-", "--data-dir",
                                         data.Path().string(), "--seed",   "3"};
        argv.insert(argv.end(), extra.begin(), extra.end());
        game_ = std::make_unique<test::ChildProcess>(argv);
    }

    // Runs the commands and waits until they are done; keeps what they printed.
    void Step(const std::string& commands) {
        const std::string mark = fmt::format("step {}", ++steps_);
        game_->Write(commands + "echo " + mark + "\n");
        std::string line;
        while (game_->ReadLine(line, 30000)) {
            json parsed = json::parse(line);
            if (parsed.contains("echo") && parsed["echo"] == mark) {
                return;
            }
            ASSERT_FALSE(parsed.contains("error")) << line;
            lines_.push_back(std::move(parsed));
        }
        FAIL() << "the game stopped before " << mark;
    }

    // The window of the game, found by its process.
    std::string Window() {
        if (window_.empty()) {
            const std::string found =
                Output(fmt::format("xdotool search --sync --pid {} | head -n 1", game_->Pid()));
            window_ = found.substr(0, found.find('\n'));
            std::system(fmt::format("xdotool windowfocus --sync {}", window_).c_str());
        }
        return window_;
    }

    // xdotool commands, with window-relative mouse positions (window pixels
    // of the 540 x 960 window: half the reference pixels).
    void Xdo(const std::string& commands) {
        ASSERT_EQ(std::system(("xdotool " + commands).c_str()), 0) << commands;
    }
    // The pointer moves onto the spot first and the game sees it there (the
    // window takes the mouse's focus), then the button goes down and up.
    void ClickAt(int x, int y) {
        Xdo(fmt::format("mousemove --window {} {} {}", Window(), x, y));
        Step("frames 2\n");
        Xdo("click 1");
    }

    std::vector<json> Values(const std::string& key) const {
        std::vector<json> found;
        for (const json& line : lines_) {
            if (line.contains(key)) {
                found.push_back(line[key]);
            }
        }
        return found;
    }

    void PlayPausePopupOverAnArmedBomb();
    void PlayUnlockFieldWhileTheMapGlidesAndAPopupCloses();

    test::TempDir data;
    std::unique_ptr<test::ChildProcess> game_;
    std::vector<json> lines_;
    std::optional<std::string> previousDriver_;
    std::string window_;
    int steps_ = 0;
};

// The X server has one pointer: the scenes are played one after the other,
// in one test, so that no other test's clicks move it meanwhile.
TEST_F(RealWindowPlayTest, APlayerInAWindowMeetsNoneOfTheFaultsSeenBefore) {
    {
        SCOPED_TRACE("clicks on the pause popup over the board leave the armed bomb waiting");
        PlayPausePopupOverAnArmedBomb();
    }
    {
        SCOPED_TRACE(
            "the unlock field keeps its focus and text while the map glides and a "
            "popup closes");
        PlayUnlockFieldWhileTheMapGlidesAndAPopupCloses();
    }
}

void RealWindowPlayTest::PlayPausePopupOverAnArmedBomb() {
    // Nine columns of three colours: the popup's buttons lie over tiles.
    test::TempDir levels;
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < 9; ++row) {
        rows.emplace_back();
        for (int column = 0; column < 9; ++column) {
            rows.back().push_back(fmt::format("C{}", (row + column) % 3));
        }
    }
    std::ofstream(levels / "4.json") << test::LevelRecord(4, rows, {0, 1, 2}).dump();
    Launch({"--levels-dir", levels.Path().string()});
    Step(
        "set-pref num_boosters_1 int 2\nset-pref num_boosters_0 int 1\nstart-level 4\n"
        "wait 4.5\n");
    // The bomb's button, then the pause button, then Continue off its middle
    // (over a tile), each a real click.
    ClickAt(205, 878);
    Step("wait 1\ndump\n");
    ClickAt(480, 62);
    Step("wait 1\n");
    ClickAt(330, 462);
    Step("wait 1.5\ndump\n");
    // A tap on the board is the bomb's.
    ClickAt(100, 700);
    Step("wait 1\ndump\n");
    const auto dumps = Values("dump");
    Finish();
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["game"]["powerupSelected"], true);
    EXPECT_EQ(dumps[1]["popups"], json::array()) << "Continue closed the pause";
    EXPECT_EQ(dumps[1]["board"], dumps[0]["board"]) << "nothing went off under Continue";
    EXPECT_EQ(dumps[1]["game"]["powerupSelected"], true);
    EXPECT_NE(dumps[2]["board"], dumps[1]["board"]);
    EXPECT_EQ(dumps[2]["game"]["powerupSelected"], false);
}

void RealWindowPlayTest::PlayUnlockFieldWhileTheMapGlidesAndAPopupCloses() {
    Launch({"--developer"});
    Step("set-pref next_level int 40\nscene 2\nwait 1\n");
    // A fling of the map, and a press on the field while the map still glides.
    Xdo(fmt::format("mousemove --window {} 270 750 mousedown 1", Window()));
    Step("frames 1\n");
    for (const int y : {700, 600, 500}) {
        Xdo(fmt::format("mousemove --window {} 270 {}", Window(), y));
        Step("frames 1\n");
    }
    Xdo("mouseup 1");
    Step("frames 3\n");
    ClickAt(160, 122);
    Step("frames 5\n");
    Xdo("type --delay 30 37");
    Step("frames 5\ninspect UnlockField\n");
    // The settings popup opens and closes; the field is pressed while it closes.
    ClickAt(485, 852);
    Step("wait 1\nclick CloseButton\n");
    ClickAt(160, 122);
    Step("frames 5\n");
    Xdo("type --delay 30 5");
    Step("frames 5\ninspect UnlockField\nclick UnlockButton\nwait 0.5\nprefs\n");
    const auto inspected = Values("inspect");
    ASSERT_EQ(inspected.size(), 2u);
    EXPECT_EQ(inspected[0]["text"], "37");
    EXPECT_EQ(inspected[1]["text"], "375");
    EXPECT_EQ(Values("prefs").at(0)["next_level"], 375);
}

}  // namespace
}  // namespace tb
