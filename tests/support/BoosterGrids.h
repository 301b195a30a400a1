#pragma once

#include <string>
#include <vector>

#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "model/BoardRequests.h"
#include "platform/ecs/World.h"

namespace tb::test {

// A 5 x 5 board of three colours with no chain; the cases put a booster,
// a powerup's target and their obstacles on it.
inline const std::vector<std::string> kBase = {
    "C0 C1 C2 C0 C1",  //
    "C1 C2 C0 C1 C2",  //
    "C2 C0 C1 C2 C0",  //
    "C0 C1 C2 C0 C1",  //
    "C1 C2 C0 C1 C2",
};

// One cell of a case's board changed from the base: a token at column, row.
struct Put {
    int column, row;
    std::string token;
};

// Boards written as grids of cell tokens, boosters included: "C2*4" is a
// colour-2 tile carrying a booster of kind 4, "C2*4!" one already due to
// explode. Refills come from colours 3 and 4, which the grids never use, so
// a refilled cell is told apart from one that was there. `Fixture` plays the
// levels (the board's fixture, or the game screen's): it has Play,
// WriteLevel, StoreColourOrder, KeepInView, Board, Input, Cells and engine.
template <class Fixture>
class BoosterGrids : public Fixture {
  public:
    using Grid = std::vector<std::vector<std::string>>;

    // Splits rows of space-separated tokens.
    static Grid Rows(const std::vector<std::string>& lines) {
        Grid grid;
        for (const std::string& line : lines) {
            std::vector<std::string> row;
            size_t start = 0;
            while (start < line.size()) {
                size_t end = line.find(' ', start);
                if (end == std::string::npos) {
                    end = line.size();
                }
                if (end > start) {
                    row.push_back(line.substr(start, end - start));
                }
                start = end + 1;
            }
            grid.push_back(row);
        }
        return grid;
    }

  protected:
    // Plays the grid as level `number`, then puts its boosters and pending
    // marks on the tiles.
    void PlayGrid(int number, const Grid& grid) {
        this->StoreColourOrder({3, 4});
        this->WriteLevel(number, grid);
        this->Play(number);
        // These tests watch the board's own signals: the win check would
        // take the settled events and end the level.
        this->KeepInView("CheckWinConditionSystem");
        ecs::World& world = ecs::World::App();
        const int width = static_cast<int>(grid.front().size());
        for (size_t row = 0; row < grid.size(); ++row) {
            for (size_t column = 0; column < grid[row].size(); ++column) {
                const std::string& token = grid[row][column];
                const size_t i = row * static_cast<size_t>(width) + column;
                if (const size_t star = token.find('*'); star != std::string::npos) {
                    TileUtils::AddBoosterToTile(this->Board().TileGos[i],
                                                static_cast<BoosterType>(token[star + 1] - '0'),
                                                world);
                }
                if (token.find('!') != std::string::npos) {
                    world.Add(this->Board().TileEntities[i], PendingBoosterData{});
                }
            }
        }
    }

    // What the end of a fall cycle does when a booster is pending.
    void RequestExplosion() { ecs::World::App().Create(ResolveBoostersData{}); }

    // Runs frames until the board has settled and handed input back: nothing
    // locked, requested, falling or pending for longer than a fall cycle (at
    // most `seconds`); false if it never did.
    bool Settle(float seconds = 8) {
        ecs::World& world = ecs::World::App();
        int quiet = 0;
        for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
            this->engine.Frames(1);
            const bool still = !this->Input().inputLocked && !world.Any<ApplyGravityData>() &&
                               !world.Any<FillEmptySlotsData>() && !world.Any<GravityTag>() &&
                               !world.Any<ResolveBoostersData>() &&
                               !world.Any<PendingBoosterData>() &&
                               !this->Input().IsBoosterExploding();
            quiet = still ? quiet + 1 : 0;
            if (quiet >= 36) {
                return true;
            }
        }
        return false;
    }

    // The grid with the cells marked in `mask` changed: 'x' destroyed (the
    // cell reads "E", a slot under it gone too), 's' only its slot gone,
    // '.' unchanged (boosters and pending marks as the dump shows them).
    static Grid Expected(const Grid& before, const std::vector<std::string>& mask) {
        Grid after = before;
        for (size_t row = 0; row < after.size(); ++row) {
            for (size_t column = 0; column < after[row].size(); ++column) {
                std::string& token = after[row][column];
                const char mark = mask[row][column];
                if (mark == 'x') {
                    token = "E";
                } else if (mark == 's') {
                    token = token.substr(0, token.find('/'));
                }
            }
        }
        return after;
    }

    // Counts the cells whose token contains `part`.
    int CountTokens(const std::string& part) {
        int count = 0;
        for (const auto& row : this->Cells()) {
            for (const std::string& token : row) {
                count += token.find(part) != std::string::npos ? 1 : 0;
            }
        }
        return count;
    }
};

}  // namespace tb::test
