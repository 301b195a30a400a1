#pragma once

#include <utility>
#include <vector>

#include "platform/core/Random.h"

namespace tb {

// Shuffles lists in place (Fisher-Yates from the end) with one shared
// generator, seeded from the run's root seed.
class ListShuffle {
  public:
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = Rng().Range(0, n);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }

    static Random& Rng();
};

}  // namespace tb
