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

// Every path of one colour from each start, depth first, within the budget;
// each is handed to the visitor as it is found (no copy unless kept).
class PathSearch {
  public:
    explicit PathSearch(const BoardView& view)
        : used(view.Cells.size(), 0), links(view.Cells.size()) {
        path.reserve(kMaxChainLength);
        // Each selectable cell's neighbours a chain may go on to (selectable,
        // of its colour), in the order of NeighbourCells.
        for (int i = 0; i < static_cast<int>(view.Cells.size()); ++i) {
            const CellView& cell = view.Cells[static_cast<std::size_t>(i)];
            if (!Selectable(cell)) {
                continue;
            }
            Links& out = links[static_cast<std::size_t>(i)];
            for (const int next : NeighbourCells(i, view.Width, view.Height)) {
                const CellView& other = view.Cells[static_cast<std::size_t>(next)];
                if (Selectable(other) && other.Colour == cell.Colour) {
                    out.cells[out.count++] = next;
                }
            }
        }
    }

    template <class Visit>
    void From(int start, Visit& visit) {
        budget = kPathsPerStart;
        path.assign(1, start);
        used[static_cast<std::size_t>(start)] = 1;
        Extend(visit);
        used[static_cast<std::size_t>(start)] = 0;
    }

  private:
    struct Links {
        int cells[8] = {};
        int count = 0;
    };

    template <class Visit>
    void Extend(Visit& visit) {
        if (path.size() >= 3) {
            visit(path);
            --budget;
        }
        if (budget <= 0 || static_cast<int>(path.size()) >= kMaxChainLength) {
            return;
        }
        const Links& next = links[static_cast<std::size_t>(path.back())];
        for (int k = 0; k < next.count; ++k) {
            if (budget <= 0) {
                break;
            }
            const int cell = next.cells[k];
            if (used[static_cast<std::size_t>(cell)]) {
                continue;
            }
            used[static_cast<std::size_t>(cell)] = 1;
            path.push_back(cell);
            Extend(visit);
            path.pop_back();
            used[static_cast<std::size_t>(cell)] = 0;
        }
    }

    std::vector<char> used;
    std::vector<Links> links;
    Chain path;
    int budget = 0;
};

template <class Visit>
void EachChain(const BoardView& view, Visit visit) {
    PathSearch search(view);
    for (int i = 0; i < static_cast<int>(view.Cells.size()); ++i) {
        if (Selectable(view.Cells[static_cast<std::size_t>(i)])) {
            search.From(i, visit);
        }
    }
}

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
    EachChain(view, [&chains](const Chain& chain) { chains.push_back(chain); });
    return chains;
}

namespace {

// The fair policy's value of chains on one board, with its working lists
// kept from one chain to the next.
class FairScorer {
  public:
    FairScorer(const BoardView& view, int boosterSize, const FairWeights& weights)
        : view(view),
          boosterSize(boosterSize),
          weights(weights),
          open(view.Goals.size()),
          seenBlocker(view.Cells.size(), false),
          seenColumn(static_cast<std::size_t>(view.Width), false),
          sideBlockers(view.Cells.size()),
          goalPiecesAbove(view.Cells.size(), 0) {
        // What a chain cell finds around and above it depends on the board
        // only: looked up once per board, not once per chain.
        constexpr int kSides[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (int row = 0; row < view.Height; ++row) {
            for (int column = 0; column < view.Width; ++column) {
                const std::size_t cell = static_cast<std::size_t>(row * view.Width + column);
                Sides& sides = sideBlockers[cell];
                for (const auto& side : kSides) {
                    const int x = column + side[0];
                    const int y = row + side[1];
                    if (!view.Contains(x, y)) {
                        continue;
                    }
                    const CellView& blocker = view.At(x, y);
                    if (blocker.Kind == CellView::Piece::Blocker &&
                        blocker.Blocker != BlockerType::Grass) {
                        sides.cells[sides.count++] = y * view.Width + x;
                    }
                }
                if (row > 0) {
                    const std::size_t up = cell - static_cast<std::size_t>(view.Width);
                    goalPiecesAbove[cell] = goalPiecesAbove[up] + (IsGoalCollectible(up) ? 1 : 0);
                }
            }
        }
    }

    double Value(const Chain& chain);

  private:
    void Count(const CellView& cell, double& value) {
        for (std::size_t g = 0; g < view.Goals.size(); ++g) {
            if (open[g] > 0 && CountsForGoal(view.Goals[g], cell)) {
                --open[g];
                value += weights.PerGoalPiece;
            }
        }
    }

    // A collectible that an open goal still wants.
    bool IsGoalCollectible(std::size_t cell) const {
        const CellView& piece = view.Cells[cell];
        if (piece.Kind != CellView::Piece::Collectible) {
            return false;
        }
        for (const GoalView& goal : view.Goals) {
            if (goal.Type == GoalType::CollectCollectibles &&
                goal.Collectible == piece.Collectible && goal.Remaining > 0) {
                return true;
            }
        }
        return false;
    }

    // The stone and wood beside a cell, in the order up, down, left, right.
    struct Sides {
        int cells[4] = {};
        int count = 0;
    };

    const BoardView& view;
    int boosterSize;
    const FairWeights& weights;
    std::vector<int> open;
    std::vector<bool> seenBlocker;
    std::vector<bool> seenColumn;
    std::vector<int> marked;  // cells marked in seenBlocker, to clear them
    std::vector<Sides> sideBlockers;
    std::vector<int> goalPiecesAbove;  // goal collectibles above each cell
};

}  // namespace

double FairValue(const BoardView& view, const Chain& chain, int boosterSize,
                 const FairWeights& weights) {
    return FairScorer(view, boosterSize, weights).Value(chain);
}

double FairScorer::Value(const Chain& chain) {
    for (std::size_t g = 0; g < view.Goals.size(); ++g) {
        open[g] = view.Goals[g].Remaining;
    }
    for (const int near : marked) {
        seenBlocker[static_cast<std::size_t>(near)] = false;
    }
    marked.clear();
    std::fill(seenColumn.begin(), seenColumn.end(), false);
    double value = 0.0;
    for (const int index : chain) {
        const CellView& cell = view.Cells[static_cast<std::size_t>(index)];
        value += weights.PerTile;
        if (cell.HasBooster) {
            value += weights.BoosterSetOff;
        }
        Count(cell, value);
        if (cell.Slot != SlotType::Normal) {
            CellView slotOnly;
            slotOnly.Slot = cell.Slot;
            Count(slotOnly, value);
        }
        // Stone and wood beside the chain break with it.
        const Sides& sides = sideBlockers[static_cast<std::size_t>(index)];
        for (int k = 0; k < sides.count; ++k) {
            const int near = sides.cells[k];
            if (seenBlocker[static_cast<std::size_t>(near)]) {
                continue;
            }
            seenBlocker[static_cast<std::size_t>(near)] = true;
            marked.push_back(near);
            const double before = value;
            Count(view.Cells[static_cast<std::size_t>(near)], value);
            if (value == before) {
                value += weights.BlockerCleared;
            }
        }
        // A collectible above comes down one step nearer the bottom (each
        // wanted one above the first chain cell of a column that has one).
        const int column = index % view.Width;
        const int above = goalPiecesAbove[static_cast<std::size_t>(index)];
        if (above > 0 && !seenColumn[static_cast<std::size_t>(column)]) {
            for (int k = 0; k < above; ++k) {
                value += weights.BelowCollectible;
            }
            seenColumn[static_cast<std::size_t>(column)] = true;
        }
    }
    if (boosterSize > 0 && static_cast<int>(chain.size()) >= boosterSize) {
        value += weights.BoosterEarned;
    }
    return value;
}

Chain ChooseChain(PolicyKind kind, const BoardView& view, Random& random, int boosterSize,
                  const FairWeights& weights) {
    if (kind == PolicyKind::Random) {
        // Any path found, cut to any length of three or more.
        std::vector<Chain> chains = FindChains(view);
        if (chains.empty()) {
            return {};
        }
        Chain chain =
            chains[static_cast<std::size_t>(random.Range(0, static_cast<int>(chains.size())))];
        chain.resize(static_cast<std::size_t>(random.Range(3, static_cast<int>(chain.size()) + 1)));
        return chain;
    }
    // Each path valued as it is found, in the order of FindChains.
    FairScorer scorer(view, boosterSize, weights);
    Chain best;
    double bestValue = -1.0;
    EachChain(view, [&](const Chain& chain) {
        const double value =
            scorer.Value(chain) + weights.Noise * static_cast<double>(random.Value());
        if (value > bestValue) {
            bestValue = value;
            best = chain;
        }
    });
    return best;
}

}  // namespace tb::levelbot
