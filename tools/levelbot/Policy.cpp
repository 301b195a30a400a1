#include "Policy.h"

#include <algorithm>
#include <cstdlib>

#include "model/CellIndex.h"
#include "platform/core/Random.h"

namespace tb::levelbot {

namespace {

// Depth-first budget per starting tile, and the longest chain looked for.
constexpr int kPathsPerStart = 48;
constexpr int kMaxChainLength = 14;

bool Selectable(const CellView& cell) {
    return cell.Kind == CellView::Piece::Colour;
}

class PathSearch {
  public:
    explicit PathSearch(const BoardView& view) : view(view), used(view.Cells.size(), false) {}

    void From(int start, std::vector<Chain>& out) {
        budget = kPathsPerStart;
        path.assign(1, start);
        used[static_cast<std::size_t>(start)] = true;
        Extend(view.Cells[static_cast<std::size_t>(start)].Colour, out);
        used[static_cast<std::size_t>(start)] = false;
    }

  private:
    void Extend(ColorTileType colour, std::vector<Chain>& out) {
        if (path.size() >= 3) {
            out.push_back(path);
            --budget;
        }
        if (budget <= 0 || static_cast<int>(path.size()) >= kMaxChainLength) {
            return;
        }
        for (const int next : NeighbourCells(path.back(), view.Width, view.Height)) {
            if (budget <= 0) {
                break;
            }
            const CellView& cell = view.Cells[static_cast<std::size_t>(next)];
            if (used[static_cast<std::size_t>(next)] || !Selectable(cell) ||
                cell.Colour != colour) {
                continue;
            }
            used[static_cast<std::size_t>(next)] = true;
            path.push_back(next);
            Extend(colour, out);
            path.pop_back();
            used[static_cast<std::size_t>(next)] = false;
        }
    }

    const BoardView& view;
    std::vector<bool> used;
    Chain path;
    int budget = 0;
};

bool CountsForGoal(const GoalView& goal, const CellView& cell) {
    switch (goal.Type) {
        case GoalType::CollectTiles:
        case GoalType::CollectRandomTiles:
            return cell.Kind == CellView::Piece::Colour && goal.Colour &&
                   *goal.Colour == cell.Colour;
        case GoalType::CollectSlots:
            return cell.Slot != SlotType::Normal && cell.Slot == goal.Slot;
        case GoalType::CollectBlockers:
            return cell.Kind == CellView::Piece::Blocker && cell.Blocker == goal.Blocker;
        case GoalType::CollectCollectibles:
            return cell.Kind == CellView::Piece::Collectible &&
                   cell.Collectible == goal.Collectible;
    }
    return false;
}

}  // namespace

std::string_view PolicyName(PolicyKind kind) {
    return kind == PolicyKind::Fair ? "fair" : "random";
}

std::vector<Chain> FindChains(const BoardView& view) {
    std::vector<Chain> chains;
    PathSearch search(view);
    for (int i = 0; i < static_cast<int>(view.Cells.size()); ++i) {
        if (Selectable(view.Cells[static_cast<std::size_t>(i)])) {
            search.From(i, chains);
        }
    }
    return chains;
}

double FairValue(const BoardView& view, const Chain& chain, int boosterSize,
                 const FairWeights& weights) {
    std::vector<int> open(view.Goals.size());
    for (std::size_t g = 0; g < view.Goals.size(); ++g) {
        open[g] = view.Goals[g].Remaining;
    }
    double value = 0.0;
    auto count = [&](const CellView& cell) {
        for (std::size_t g = 0; g < view.Goals.size(); ++g) {
            if (open[g] > 0 && CountsForGoal(view.Goals[g], cell)) {
                --open[g];
                value += weights.PerGoalPiece;
            }
        }
    };
    std::vector<bool> seenBlocker(view.Cells.size(), false);
    std::vector<bool> seenColumn(static_cast<std::size_t>(view.Width), false);
    for (const int index : chain) {
        const CellView& cell = view.Cells[static_cast<std::size_t>(index)];
        value += weights.PerTile;
        if (cell.HasBooster) {
            value += weights.BoosterSetOff;
        }
        count(cell);
        CellView slotOnly;
        slotOnly.Slot = cell.Slot;
        count(slotOnly);
        const int column = index % view.Width;
        const int row = index / view.Width;
        // Stone and wood beside the chain break with it.
        constexpr int kSides[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto& side : kSides) {
            const int x = column + side[0];
            const int y = row + side[1];
            if (!view.Contains(x, y)) {
                continue;
            }
            const int near = y * view.Width + x;
            const CellView& blocker = view.Cells[static_cast<std::size_t>(near)];
            if (blocker.Kind != CellView::Piece::Blocker || blocker.Blocker == BlockerType::Grass ||
                seenBlocker[static_cast<std::size_t>(near)]) {
                continue;
            }
            seenBlocker[static_cast<std::size_t>(near)] = true;
            const double before = value;
            count(blocker);
            if (value == before) {
                value += weights.BlockerCleared;
            }
        }
        // A collectible above comes down one step nearer the bottom.
        if (!seenColumn[static_cast<std::size_t>(column)]) {
            for (int y = row - 1; y >= 0; --y) {
                const CellView& above = view.At(column, y);
                if (above.Kind == CellView::Piece::Collectible) {
                    for (const GoalView& goal : view.Goals) {
                        if (goal.Type == GoalType::CollectCollectibles &&
                            goal.Collectible == above.Collectible && goal.Remaining > 0) {
                            value += weights.BelowCollectible;
                            seenColumn[static_cast<std::size_t>(column)] = true;
                            break;
                        }
                    }
                }
            }
        }
    }
    if (boosterSize > 0 && static_cast<int>(chain.size()) >= boosterSize) {
        value += weights.BoosterEarned;
    }
    return value;
}

Chain ChooseChain(PolicyKind kind, const BoardView& view, Random& random, int boosterSize,
                  const FairWeights& weights) {
    std::vector<Chain> chains = FindChains(view);
    if (chains.empty()) {
        return {};
    }
    if (kind == PolicyKind::Random) {
        // Any path found, cut to any length of three or more.
        Chain chain =
            chains[static_cast<std::size_t>(random.Range(0, static_cast<int>(chains.size())))];
        chain.resize(static_cast<std::size_t>(random.Range(3, static_cast<int>(chain.size()) + 1)));
        return chain;
    }
    std::size_t best = 0;
    double bestValue = -1.0;
    for (std::size_t c = 0; c < chains.size(); ++c) {
        const double value = FairValue(view, chains[c], boosterSize, weights) +
                             weights.Noise * static_cast<double>(random.Value());
        if (value > bestValue) {
            bestValue = value;
            best = c;
        }
    }
    return chains[best];
}

}  // namespace tb::levelbot
