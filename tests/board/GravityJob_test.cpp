#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/GravitySystem.h"
#include "model/BoardComponents.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"

namespace tb {
namespace {

// The fall pass on one column, top row first: 'A'.. a piece (its visual is
// the object of the same letter), '#' a blocker, '.' an empty cell.
// Afterwards every cell's visual must be the one of the piece now in it,
// and an empty cell must have none: something that destroys cells in the
// same frame (a booster going off) goes by the visuals, and one out of step
// returns another piece's visual and leaves a piece on the board that no
// chain can take.
TEST(GravityJob, EveryVisualMovesWithItsPieceAtOnce) {
    struct Case {
        const char* column;
        const char* after;
    };
    const Case cases[] = {
        {"AB..", "..AB"},   {"A.B.", "..AB"},   {"A.#.", ".A#."},
        {"AB#C.", "AB#.C"}, {"A.#C.", ".A#.C"}, {"ABC", "ABC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        ecs::World world;
        const int height = static_cast<int>(std::string(c.column).size());
        std::vector<ecs::Entity> tiles(static_cast<std::size_t>(height));
        std::vector<GameObject*> visuals(static_cast<std::size_t>(height), nullptr);
        // Stand-ins for the visuals: only their identity matters here.
        std::vector<char> objects(26);
        auto objectOf = [&](char letter) {
            return reinterpret_cast<GameObject*>(&objects[static_cast<std::size_t>(letter - 'A')]);
        };
        for (int row = 0; row < height; ++row) {
            const char token = c.column[row];
            const auto i = static_cast<std::size_t>(row);
            if (token == '#') {
                tiles[i] = world.Create(BlockerData{BlockerType::Stone}, TilePosition{0, row});
            } else if (token != '.') {
                tiles[i] = world.Create(TileData{}, TilePosition{0, row});
                visuals[i] = objectOf(token);
            }
        }
        ecs::CommandBuffer commands;
        ApplyGravityJob job;
        job.Ecb = &commands;
        job.Tiles = &tiles;
        job.Visuals = &visuals;
        job.World = &world;
        job.Width = 1;
        job.Height = height;
        job.Execute();
        for (int row = 0; row < height; ++row) {
            const char expected = c.after[row];
            const auto i = static_cast<std::size_t>(row);
            if (expected == '.' || expected == '#') {
                EXPECT_EQ(visuals[i], nullptr) << "row " << row;
            } else {
                EXPECT_EQ(visuals[i], objectOf(expected)) << "row " << row;
            }
        }
    }
}

}  // namespace
}  // namespace tb
