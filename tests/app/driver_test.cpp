/*
 * Runs the real executable headless, feeds it a script, and checks the exit code and the JSON
 * lines it prints. Most cases build the command line with Args, run it to its end, and pick the
 * printed values of one key with Lines. Two cases hold a live child process instead, because they
 * must read output while the script is still open or kill the driver midway. Runs within one test
 * share that test's data directory, which is how stored settings are seen to outlive a process.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriverOutput.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using nlohmann::json;

class DriverTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so every test gets its own directory, while
    // several runs inside one test see the same stored state.
    test::TempDir data;

    // Extra options go last, after the defaults. The seed check looks for an element that is
    // exactly "--seed", so a case must pass the option and its value as two separate strings.
    std::vector<std::string> Args(std::vector<std::string> extra = {}) {
        std::vector<std::string> args{TB_EXECUTABLE, "--headless", "--script",
                                      "-",           "--data-dir", data.Path().string()};
        // Seed 7 unless the case gives its own.
        if (std::find(extra.begin(), extra.end(), "--seed") == extra.end()) {
            args.insert(args.end(), {"--seed", "7"});
        }
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }

    static std::vector<json> Lines(const test::RunResult& run, const std::string& key) {
        return test::OutputValues(run, key);
    }
};

TEST_F(DriverTest, EveryOutputLineIsOneJsonObject) {
    auto run = test::RunWithInput(Args(), "# a comment\n\necho hello  world\nframes 2\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    for (const auto& line : run.lines) {
        EXPECT_TRUE(json::parse(line).is_object()) << line;
    }
    EXPECT_EQ(Lines(run, "echo"), std::vector<json>{"hello  world"});
}

TEST_F(DriverTest, ABadCommandPrintsAnErrorNamingItAndExitsTwo) {
    struct Case {
        const char* line;
        const char* named;
    };
    // The second field is searched for as a substring of the error, so a command name is enough.
    // The last two rows give a longer text to pin the index as typed: 99999999999 does not fit in
    // 32 bits and must still come back unchanged.
    const Case cases[] = {
        {"bogus 1 2", "bogus"},
        {"frames many", "frames"},
        {"frames -1", "frames"},
        {"frames 1 2", "frames"},
        {"frames 2147483647", "frames"},
        {"frames 5184001", "frames"},
        {"wait", "wait"},
        {"wait 86401", "wait"},
        {"wait 1e300", "wait"},
        {"pointer sideways 1 2", "pointer"},
        {"pointer down 1", "pointer"},
        {"set-pref level int 1.5", "set-pref"},
        {"set-pref level float 1", "set-pref"},
        {"del-pref", "del-pref"},
        {"clock set yesterday", "clock"},
        {"clock rewind 5", "clock"},
        {"scene 7", "scene"},
        {"click NoSuchButton", "click"},
        {"change-scene 99999999999", "change-scene: there is no scene with index 99999999999"},
        {"change-scene 7", "change-scene: there is no scene with index 7"},
    };
    for (const auto& c : cases) {
        // The bad line sits between two echoes: "before" shows that earlier commands ran, and a
        // missing "after" shows that the script stopped there.
        auto run =
            test::RunWithInput(Args(), std::string("echo before\n") + c.line + "\necho after\n");
        EXPECT_EQ(run.exitCode, 2) << c.line;
        auto errors = Lines(run, "error");
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_NE(errors[0].get<std::string>().find(c.named), std::string::npos)
            << c.line << " gave " << errors[0];
        EXPECT_EQ(Lines(run, "echo"), std::vector<json>{"before"})
            << "nothing runs after the error";
    }
}

TEST_F(DriverTest, ABadOptionExitsTwo) {
    // The first string of each row is the option its error must mention. 18446744073709551616 is
    // 2^64, one more than an unsigned 64-bit seed can hold.
    const std::vector<std::vector<std::string>> cases = {
        {"--fps", "0"},         {"--size", "big"},   {"--clock", "soon"},
        {"--start-scene", "9"}, {"--seed", "-1"},    {"--seed", "18446744073709551616"},
        {"--seed", "1e3"},      {"--no-such-option"}};
    for (const auto& extra : cases) {
        auto run = test::RunWithInput(Args(extra), "echo never\n");
        EXPECT_EQ(run.exitCode, 2) << extra[0];
        // A bad option is refused before the script starts, so not even its first command may
        // print.
        EXPECT_TRUE(Lines(run, "echo").empty()) << extra[0];
        auto errors = Lines(run, "error");
        ASSERT_EQ(errors.size(), 1u) << extra[0];
        EXPECT_NE(errors[0].get<std::string>().find(extra[0]), std::string::npos) << errors[0];
    }
}

TEST_F(DriverTest, TheLargestSeedIsAccepted) {
    // 2^64 - 1, the last value that fits in 64 unsigned bits and the neighbour of the one refused
    // above.
    auto run = test::RunWithInput(Args({"--seed", "18446744073709551615"}), "echo ran\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Lines(run, "echo"), std::vector<json>{"ran"});
}

TEST_F(DriverTest, AScriptThatIsAFolderIsAnError) {
    // Args already names standard input as the script, so this command line is built by hand.
    auto run = test::RunWithInput({TB_EXECUTABLE, "--headless", "--script", data.Path().string(),
                                   "--data-dir", data.Path().string()},
                                  "");
    EXPECT_EQ(run.exitCode, 2);
    auto errors = Lines(run, "error");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].get<std::string>().find("folder"), std::string::npos) << errors[0];
}

TEST_F(DriverTest, AByteOrderMarkBeforeTheFirstCommandIsSkipped) {
    const std::filesystem::path script = data / "marked.txt";
    // The literal is split because a hex escape takes every hex digit that follows, and the "e" of
    // "echo" would be read as part of it. The temporary stream closes at the end of the statement,
    // so the file is complete before the driver opens it.
    std::ofstream(script, std::ios::binary) << "\xEF\xBB\xBF"
                                            << "echo first\necho second\n";
    auto fromFile = test::RunWithInput({TB_EXECUTABLE, "--headless", "--script", script.string(),
                                        "--data-dir", data.Path().string()},
                                       "");
    EXPECT_EQ(fromFile.exitCode, 0);
    EXPECT_EQ(Lines(fromFile, "echo"), (std::vector<json>{"first", "second"}));
    // With the mark left in place, the line would no longer start with "#" and would not count as
    // a comment.
    auto fromInput = test::RunWithInput(Args(), "\xEF\xBB\xBF# a comment\necho after\n");
    EXPECT_EQ(fromInput.exitCode, 0);
    EXPECT_EQ(Lines(fromInput, "echo"), std::vector<json>{"after"});
}

TEST_F(DriverTest, EachLineIsFlushedAsItIsWritten) {
    test::ChildProcess child(Args());
    // The next line that is not a log line, read while the script is still open.
    auto nextLine = [&child]() -> json {
        std::string line;
        while (child.ReadLine(line, 20000)) {
            json parsed = json::parse(line);
            if (!parsed.contains("log")) {
                return parsed;
            }
        }
        // Null stands for no further line. It equals none of the expected values, so a driver that
        // holds back its output fails the comparison.
        return nullptr;
    };
    child.Write("echo first\n");
    EXPECT_EQ(nextLine(), json({{"echo", "first"}}));
    child.Write("frames 1\n");
    EXPECT_EQ(nextLine()["scene"]["name"], "Start");
    // End of input is what ends the script, so it has to come before waiting for the exit.
    child.CloseInput();
    EXPECT_EQ(child.Wait(), 0);
}

TEST_F(DriverTest, DumpCountsFramesAndGameTime) {
    // At 10 frames a second, 3 frames make 0.3 s and the wait of 0.5 s adds 5 more, giving frame 8
    // at 0.8 s. The time is compared with a tolerance because tenths are not exact in binary.
    auto run = test::RunWithInput(Args({"--fps", "10"}), "frames 3\ndump\nwait 0.5\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    auto dumps = Lines(run, "dump");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["frame"], 3);
    EXPECT_EQ(dumps[1]["frame"], 8);
    EXPECT_NEAR(dumps[1]["time"].get<double>(), 0.8, 1e-6);
    EXPECT_EQ(dumps[0]["scene"], json({{"index", 0}, {"name", "Start"}}));
    EXPECT_TRUE(dumps[0]["board"].is_null());
    EXPECT_TRUE(dumps[0]["game"].is_null());
    std::vector<std::string> keys;
    // Plain json sorts its keys, so the order as printed can only be checked with ordered_json.
    // This relies on the dump being the last line of output.
    const auto last = nlohmann::ordered_json::parse(run.lines.back());
    for (const auto& [key, value] : last["dump"].items()) {
        keys.push_back(key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"frame", "time", "scene", "popups", "board", "game",
                                              "coins", "lives", "ads", "tutorial", "hint"}));
}

TEST_F(DriverTest, ScenesLoadByIndexAndAreReported) {
    auto run = test::RunWithInput(Args({"--start-scene", "1"}), "frames 1\nscene 3\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    auto scenes = Lines(run, "scene");
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0], json({{"index", 1}, {"name", "MainMenu"}}));
    EXPECT_EQ(scenes[1], json({{"index", 3}, {"name", "Game"}}));
    EXPECT_EQ(Lines(run, "dump")[0]["scene"]["index"], 3);
}

TEST_F(DriverTest, ASceneAskedForFirstIsNotUndoneByTheStartScene) {
    // The start-up road runs to the menu first; the scene asked for follows and stays.
    auto run = test::RunWithInput(Args(), "scene 2\nframes 3\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(Lines(run, "scene"), (std::vector<json>{{{"index", 0}, {"name", "Start"}},
                                                      {{"index", 1}, {"name", "MainMenu"}},
                                                      {{"index", 2}, {"name", "LevelMap"}}}));
    EXPECT_EQ(Lines(run, "dump")[0]["scene"]["index"], 2);
}

TEST_F(DriverTest, SettingsPersistAcrossRuns) {
    // One space ends the word "string" and the rest of the line is the value, so its leading,
    // double and trailing spaces must survive. "swap" changes type from int to string, and the
    // later write replaces the earlier one.
    auto first = test::RunWithInput(
        Args(),
        "set-pref next_level int 12\nset-pref name string  two  words \n"
        "set-pref gone int 1\ndel-pref gone\nset-pref swap int 3\nset-pref swap string x\n");
    ASSERT_EQ(first.exitCode, 0);
    auto second = test::RunWithInput(Args(), "prefs\n");
    ASSERT_EQ(second.exitCode, 0);
    auto prefs = Lines(second, "prefs");
    ASSERT_EQ(prefs.size(), 1u);
    // Whole-object equality also proves that "gone" stayed deleted and that the driver stored no
    // keys of its own.
    EXPECT_EQ(prefs[0], json({{"name", " two  words "}, {"next_level", 12}, {"swap", "x"}}));
}

TEST_F(DriverTest, ACorruptSettingsFileIsSetAsideAndTheGameStarts) {
    {
        std::ofstream garbage(data / "prefs.sqlite", std::ios::binary);
        garbage << std::string(4096, '\x5a');
    }
    auto run = test::RunWithInput(Args(), "set-pref after int 1\nprefs\n");
    ASSERT_EQ(run.exitCode, 0);
    bool errorLogged = false;
    for (const auto& log : Lines(run, "log")) {
        errorLogged = errorLogged || log["level"] == "error";
    }
    EXPECT_TRUE(errorLogged);
    EXPECT_EQ(Lines(run, "prefs")[0], json({{"after", 1}}));
    int keptAside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path())) {
        keptAside += entry.path().filename().string().find("corrupt") != std::string::npos;
    }
    EXPECT_EQ(keptAside, 1) << "the damaged file is kept, not deleted";
}

// The driver acknowledges each write with an echo; a kill at any moment must
// not lose an acknowledged write.
TEST_F(DriverTest, AcknowledgedWritesSurviveRepeatedKills) {
    // A fixed seed repeats the same round sizes and kill points, though where the driver stands
    // when the signal arrives still varies.
    std::mt19937 random(99);
    // Keys 0 to next - 1 have been acknowledged, and each round goes on from there. With next at
    // 10, five writes and a kill after three echoes, next becomes 13 and the following round sends
    // key13 again. An unacknowledged write that did land is harmless, as the same key gets the
    // same value.
    int next = 0;
    for (int round = 0; round < 8; ++round) {
        test::ChildProcess child(Args());
        const int writes = std::uniform_int_distribution<int>(1, 40)(random);
        std::string script;
        for (int i = 0; i < writes; ++i) {
            // The echo follows its write in the script, so seeing the number means that write has
            // already been carried out.
            script += "set-pref key" + std::to_string(next + i) + " int " +
                      std::to_string(next + i) + "\necho " + std::to_string(next + i) + "\n";
        }
        child.Write(script);
        std::string line;
        int acknowledged = next;
        // Zero is a possible draw and kills the child without waiting for any output, perhaps
        // while it is still starting.
        const int killAfter = std::uniform_int_distribution<int>(0, writes)(random);
        while (acknowledged < next + killAfter && child.ReadLine(line, 20000)) {
            if (json::parse(line).contains("echo")) {
                ++acknowledged;
            }
        }
        // SIGKILL cannot be caught, so the driver gets no chance to save on the way out. Waiting
        // afterwards makes sure it is gone before the next round opens the same data directory.
        child.Kill(SIGKILL);
        child.Wait();
        next = acknowledged;
    }
    auto check = test::RunWithInput(Args(), "prefs\n");
    auto prefs = Lines(check, "prefs");
    ASSERT_EQ(prefs.size(), 1u);
    for (int i = 0; i < next; ++i) {
        // A missing key yields -1, which no index equals, so it is reported as lost. Keys from
        // next upwards are not checked, since they may or may not have been stored.
        EXPECT_EQ(prefs[0].value("key" + std::to_string(i), -1), i) << "lost write " << i;
    }
}

}  // namespace
}  // namespace tb
