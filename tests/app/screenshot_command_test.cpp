/*
 * Runs short scripts through the driver's executable and judges the screenshot command by the exit
 * code, the printed values and the file left on disk. Each script ends with an echo, whose
 * presence or absence tells whether the run went on past the screenshot.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriverOutput.h"
#include "support/DriverTest.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace tb {
namespace {

// The driver's screenshot command, offscreen, run through the real executable.
class ScreenshotCommandTest : public test::DriverTest {
  protected:
    std::vector<std::string> Options() const override {
        return {"--offscreen", "--size", "108x192", "--seed", "3"};
    }
    test::TempDir dir;
};

TEST_F(ScreenshotCommandTest, AWrittenScreenshotIsAPngAndTheRunGoesOn) {
    const std::filesystem::path path = dir.Path() / "shot.png";
    const auto run = Run("frames 2\nscreenshot " + path.string() + "\necho after\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(test::OutputValues(run, "error").empty());
    EXPECT_GT(std::filesystem::file_size(path), 8u);
    EXPECT_EQ(test::OutputValues(run, "echo"), std::vector<nlohmann::json>{"after"});
}

TEST_F(ScreenshotCommandTest, AScreenshotThatCannotBeWrittenIsAnErrorAndExitsTwo) {
    // On Linux /dev/full can be opened but every write to it fails for lack of space, while the
    // second path fails sooner because its directories do not exist.
    const std::string cases[] = {"/dev/full", (dir.Path() / "no" / "such" / "shot.png").string()};
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        const auto run = Run("frames 1\nscreenshot " + path + "\necho after\n");
        EXPECT_EQ(run.exitCode, 2);
        const auto errors = test::OutputValues(run, "error");
        // Stops here unless there is exactly one error, since errors[0] is read next.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].get<std::string>().find(path), std::string::npos);
        EXPECT_TRUE(test::OutputValues(run, "echo").empty()) << "nothing runs after it";
    }
}

}  // namespace
}  // namespace tb
