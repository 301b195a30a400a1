#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/Board.h"
#include "board/PieceBehaviours.h"
#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "platform/core/GameObject.h"
#include "platform/ecs/World.h"

namespace tb::test {
namespace {

// The no-moves check by its definition, cell by cell, as plainly as it can be
// written: a colour tile (no blocker, hole or collectible on its cell) with
// at least two of its eight neighbours showing its colour, where a neighbour
// is an occupied cell of the grid that is no hole, no collectible and no
// blocker other than grass, and shows the colour of its visual. True as well
// when no colour tile is there to look at.
bool ReferenceHasPossibleMove(const std::vector<ecs::Entity>& tiles,
                              const std::vector<GameObject*>& visuals, int count, int width,
                              int height) {
    const ecs::World& world = ecs::World::App();
    const int size = static_cast<int>(tiles.size());
    const auto lends = [&](int column, int row, ColorTileType colour) {
        if (column < 0 || column >= width || row < 0 || row >= height) {
            return false;
        }
        const int index = row * width + column;
        if (index >= size || tiles[index].IsNull()) {
            return false;
        }
        const ecs::Entity entity = tiles[index];
        const BlockerData* blocker = world.TryGet<BlockerData>(entity);
        if ((blocker && blocker->Type != BlockerType::Grass) ||
            world.Has<CollectibleData>(entity) || world.Has<HoleSlotData>(entity)) {
            return false;
        }
        const GameObject* visual =
            index < static_cast<int>(visuals.size()) ? visuals[index] : nullptr;
        const TileDataProxy* proxy = visual ? visual->GetComponent<TileDataProxy>() : nullptr;
        return proxy && proxy->Type == colour;
    };
    bool sawColourTile = false;
    for (int i = 0; i < std::min(count, size); ++i) {
        const ecs::Entity entity = tiles[i];
        if (entity.IsNull() || world.Has<HoleSlotData>(entity) ||
            world.Has<CollectibleData>(entity) || world.Has<BlockerData>(entity)) {
            continue;
        }
        const TileData* tile = world.TryGet<TileData>(entity);
        if (!tile) {
            continue;
        }
        sawColourTile = true;
        if (width <= 0) {
            continue;
        }
        int same = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx != 0 || dy != 0) && lends(i % width + dx, i / width + dy, tile->Type)) {
                    ++same;
                }
            }
        }
        if (same >= 2) {
            return true;
        }
    }
    return !sawColourTile;
}

class PossibleMovesTest : public BoardFixture {};

// The check gives the reference's answer on thousands of random boards: the
// pieces of a varied level dealt at random over grids of several shapes,
// with cells emptied, visuals that lag behind their entities (as in a fall),
// and counts shorter than the arrays.
TEST_F(PossibleMovesTest, TheCheckAnswersAsTheDefinitionOnRandomBoards) {
    // Every kind of piece the check tells apart, in six colours.
    const std::vector<std::string> kinds = {"C0", "C1", "C2", "C3", "C4", "C5", "C0/1", "C1/2",
                                            "B0", "B1", "B2", "K0", "H",  "E",  "C2",   "C3"};
    std::mt19937 random(20261224);
    std::vector<std::vector<std::string>> rows(9, std::vector<std::string>(9));
    for (auto& row : rows) {
        for (auto& cell : row) {
            cell = kinds[random() % kinds.size()];
        }
    }
    StoreColourOrder({0, 1, 2, 3, 4, 5});
    WriteLevel(90, rows, {0, 1, 2, 3, 4, 5});
    Play(90);
    const std::vector<ecs::Entity> pieces = Board().TileEntities;
    const std::vector<GameObject*> pieceVisuals = Board().TileGos;
    ASSERT_EQ(pieces.size(), 81u);

    struct Shape {
        int width, height;
    };
    const std::vector<Shape> shapes = {{9, 9}, {1, 9}, {9, 1}, {3, 3}, {2, 5}, {7, 4}, {4, 7}};
    int withMove = 0, withoutMove = 0;
    for (int round = 0; round < 4000; ++round) {
        const Shape shape = shapes[static_cast<size_t>(round) % shapes.size()];
        const size_t cells = static_cast<size_t>(shape.width * shape.height);
        std::vector<size_t> order(pieces.size());
        for (size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::shuffle(order.begin(), order.end(), random);
        std::vector<ecs::Entity> tiles(cells);
        std::vector<GameObject*> visuals(cells);
        const int emptied = static_cast<int>(random() % 4);  // in tenths of the cells
        const bool lagging = random() % 5 == 0;
        for (size_t i = 0; i < cells; ++i) {
            if (static_cast<int>(random() % 10) < emptied) {
                continue;
            }
            tiles[i] = pieces[order[i]];
            visuals[i] =
                pieceVisuals[lagging && random() % 3 == 0 ? order[(i + 1) % cells] : order[i]];
        }
        const int count =
            random() % 6 == 0 ? static_cast<int>(random() % (cells + 1)) : static_cast<int>(cells);
        const bool expected =
            ReferenceHasPossibleMove(tiles, visuals, count, shape.width, shape.height);
        ASSERT_EQ(TileUtils::HasPossibleMove(tiles, visuals, count, shape.width, shape.height),
                  expected)
            << "round " << round << ", " << shape.width << " x " << shape.height << ", count "
            << count;
        ++(expected ? withMove : withoutMove);
    }
    // Both answers were asked for often.
    EXPECT_GT(withMove, 400);
    EXPECT_GT(withoutMove, 400);
}

}  // namespace
}  // namespace tb::test
