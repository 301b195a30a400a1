#include "board/ListShuffle.h"

namespace tb {

Random& ListShuffle::Rng() {
    static Random rng = Random::ForStream("ListShuffle");
    return rng;
}

}  // namespace tb
