#pragma once

#include <string_view>
#include <vector>

#include "BoardView.h"

namespace tb {

class Random;

namespace levelbot {

// A chain as the player draws it: cell indices in drawing order.
using Chain = std::vector<int>;

// The chains a player could draw on the board: from every colour tile, paths
// through neighbouring tiles (diagonals included) of its colour, three tiles
// or more, found depth first with a budget per starting tile so that a
// board-wide colour does not take forever. Every prefix of three or more of a
// path found is a chain of its own.
std::vector<Chain> FindChains(const BoardView& view);

enum class PolicyKind { Fair, Random };
std::string_view PolicyName(PolicyKind kind);

// The choices the fair policy weighs, written down so that a designer can
// tune the stand-in player.
struct FairWeights {
    double PerGoalPiece = 3.0;      // a piece that counts for an open goal
    double PerTile = 1.0;           // every tile of the chain
    double BoosterEarned = 2.0;     // the chain is long enough to leave a booster
    double BoosterSetOff = 4.0;     // per booster in the chain
    double BlockerCleared = 0.5;    // a stone or wood next to the chain, no goal
    double BelowCollectible = 2.0;  // a cleared cell under an open collectible
    double Noise = 1.5;             // a uniform draw in [0, Noise) per chain
};

// How the fair policy rates a chain (without its noise).
double FairValue(const BoardView& view, const Chain& chain, int boosterSize,
                 const FairWeights& weights = {});

// The chain the policy draws, or an empty chain when there is none.
//   Fair: the best-rated chain, each rating with a little noise.
//   Random: any path found, cut to a random length of three or more.
Chain ChooseChain(PolicyKind kind, const BoardView& view, Random& random, int boosterSize,
                  const FairWeights& weights = {});

}  // namespace levelbot
}  // namespace tb
