/*
 * Runs short command scripts through the play driver and checks what it prints. Each test hands
 * Run one script with a command per line, then uses OutputValues to read back what one command
 * reported, in the order its calls ran. Both tests demand exit code 0 first, so the later checks
 * read the output of a run that completed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/DriverOutput.h"
#include "support/DriverTest.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using nlohmann::json;

class PopupDriverTest : public test::DriverTest {
  protected:
    std::vector<std::string> Options() const override { return {"--headless", "--seed", "3"}; }
};

TEST_F(PopupDriverTest, OpenedPopupsAreListedInTheDumpAndTheirButtonsClose) {
    auto run =
        Run("start-level 1\nwait 4.2\n"
            "open-popup AlertPopup sample\nopen-popup ConfirmationPopup\nframes 2\ndump\n"
            "inspect AlertText\n"
            "click CancelButton\nwait 0.3\ndump\n"
            "click OkButton\nwait 0.3\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << (run.lines.empty() ? "" : run.lines.back());
    auto dumps = test::OutputValues(run, "dump");
    ASSERT_EQ(dumps.size(), 3u);
    // Popups are listed oldest first. CancelButton belongs to the confirmation, so the first click
    // leaves the alert, and OkButton then empties the list.
    EXPECT_EQ(dumps[0]["popups"], json::array({"AlertPopup", "ConfirmationPopup"}));
    EXPECT_EQ(dumps[1]["popups"], json::array({"AlertPopup"}));
    EXPECT_EQ(dumps[2]["popups"], json::array());
    auto inspected = test::OutputValues(run, "inspect");
    ASSERT_EQ(inspected.size(), 1u);
    EXPECT_EQ(inspected[0]["text"], "This level does not exist.");
}

TEST_F(PopupDriverTest, APopupNameWithNoTemplateLogsAnErrorAndOpensNothing) {
    auto run = Run("start-level 1\nwait 4.2\nopen-popup NoSuchPopup\nframes 2\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_GT(test::CountLogged(run, "error", "Popups/NoSuchPopup"), 0);
    auto dumps = test::OutputValues(run, "dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["popups"], json::array());
}

}  // namespace
}  // namespace tb
