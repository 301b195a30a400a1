#include "platform/core/Random.h"

#include <chrono>

namespace tb {
namespace {

std::uint64_t& root() {
    static std::uint64_t seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return seed;
}

// FNV-1a, stable across runs and platforms, to turn a stream name into bits.
std::uint64_t HashName(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : name) {
        hash = (hash ^ c) * 1099511628211ull;
    }
    return hash;
}

}  // namespace

Random Random::ForStream(std::string_view name) {
    std::seed_seq seq{static_cast<std::uint32_t>(root()), static_cast<std::uint32_t>(root() >> 32),
                      static_cast<std::uint32_t>(HashName(name)),
                      static_cast<std::uint32_t>(HashName(name) >> 32)};
    std::uint64_t seed[1];
    seq.generate(reinterpret_cast<std::uint32_t*>(seed),
                 reinterpret_cast<std::uint32_t*>(seed) + 2);
    return Random(seed[0]);
}

Random& Random::Shared() {
    static Random shared = ForStream("shared");
    return shared;
}

void Random::SetRootSeed(std::uint64_t seed) {
    root() = seed;
    Shared() = ForStream("shared");
}

std::uint64_t Random::RootSeed() {
    return root();
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(engine_);
}

}  // namespace tb
