/*
 * Fetches the named random stream that the shuffles draw from.
 */
#include "board/ListShuffle.h"

namespace tb {

Random& ListShuffle::Rng() {
    return Random::Stream("ListShuffle");
}

}  // namespace tb
