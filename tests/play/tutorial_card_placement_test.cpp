#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <utility>

#include "play/TutorialCardPlacement.h"

namespace tb {
namespace {

constexpr float kCard = 380;
constexpr float kMargin = 24;

// Screens in reference pixels: a 20:9 phone (1080 x 2400) with a small board
// leaving room around it, and a 16:9 one whose board fills the room between
// the top bar (its bottom at 380) and the powerup strip (its top at 1660).
TEST(TutorialCardPlacementTest, TheCardKeepsClearOfTheGoalsAndOfTheRowsItTalksAbout) {
    struct Case {
        const char* what;
        CardRoom room;
        // Where the whole card must lie.
        float within0, within1;
    };
    const Case cases[] = {
        {"room above a small board",
         {380, 800, 1500, 2140, 2400, std::pair{1300.0f, 1500.0f}},
         380,
         800},
        {"room only below the board",
         {380, 420, 1500, 2140, 2400, std::pair{420.0f, 700.0f}},
         1500,
         2140},
        {"a full board, the cells low: over the rows above them",
         {380, 400, 1640, 1660, 1920, std::pair{1200.0f, 1640.0f}},
         380,
         1200},
        {"a full board, the cells high: over the rows below them",
         {380, 400, 1640, 1660, 1920, std::pair{400.0f, 1000.0f}},
         1000,
         1660},
        {"a full board, the cells all over it: over the powerup strip below them",
         {380, 400, 1640, 1660, 1920, std::pair{560.0f, 1400.0f}},
         1400,
         1920},
        {"a card about a powerup button: never over the strip",
         {380, 400, 1640, 1660, 1920, std::nullopt, true},
         380,
         1660},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CardPlace place = PlaceTutorialCard(c.room, kCard, kMargin);
        const float top = place.top, bottom = place.top + kCard * place.scale;
        EXPECT_GE(place.scale, kCardMinScale);
        EXPECT_LE(place.scale, 1.0f);
        EXPECT_GE(top, c.room.barBottom) << "under the goals";
        EXPECT_GE(top, c.within0);
        EXPECT_LE(bottom, c.within1);
        if (c.room.marks) {
            EXPECT_TRUE(bottom <= c.room.marks->first || top >= c.room.marks->second)
                << "the card " << top << "-" << bottom << " covers the cells "
                << c.room.marks->first << "-" << c.room.marks->second;
        }
    }
}

// Over board rows the card covers a row whole or not at all: no row peeks
// out from under it cut across.
TEST(TutorialCardPlacementTest, OverBoardRowsTheCardEndsOnTheEdgeOfARow) {
    struct Case {
        const char* what;
        std::pair<float, float> marks;
    };
    const Case cases[] = {{"the cells low, the card above them", {1260, 1560}},
                          {"the cells high, the card below them", {480, 780}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Eight rows of 150 from 360 down to 1560; the strip below at 1580.
        CardRoom room{330, 360, 1560, 1580, 1920, c.marks};
        room.rowPitch = 150;
        const CardPlace place = PlaceTutorialCard(room, kCard, kMargin);
        const float top = place.top, bottom = place.top + kCard * place.scale;
        const bool above = bottom <= c.marks.first;
        const float edge = above ? bottom : top;
        const float rows = (edge - room.boardTop) / room.rowPitch;
        EXPECT_NEAR(rows, std::round(rows), 0.01f) << "the card's edge at " << edge;
        EXPECT_TRUE(above || top >= c.marks.second) << "clear of the cells";
    }
}

TEST(TutorialCardPlacementTest, WithNoRoomAnywhereTheCardStaysOnScreenUnderTheGoals) {
    // A board and its cells from the top bar to the screen's bottom.
    const CardRoom room{380, 390, 1900, 1900, 1920, std::pair{390.0f, 1900.0f}};
    const CardPlace place = PlaceTutorialCard(room, kCard, kMargin);
    EXPECT_GE(place.top, room.barBottom);
    EXPECT_GE(place.scale, kCardMinScale);
    EXPECT_LE(place.top + kCard * place.scale, room.screenBottom);
}

}  // namespace
}  // namespace tb
