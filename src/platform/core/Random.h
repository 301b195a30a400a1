#pragma once

#include <cstdint>
#include <random>
#include <string_view>

namespace tb {

// A random generator. Every generator of the run derives from one root seed
// (`--seed`), so a seeded run repeats exactly.
class Random {
  public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}

    // A generator for a named stream, seeded from the root seed and the name.
    static Random ForStream(std::string_view name);
    // The app's shared generator, reseeded when the root seed is set.
    static Random& Shared();
    static void SetRootSeed(std::uint64_t seed);
    static std::uint64_t RootSeed();

    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float Range(float minInclusive, float maxInclusive);
    float Value() { return Range(0.0f, 1.0f); }
    std::mt19937_64& Engine() { return engine_; }

  private:
    std::mt19937_64 engine_;
};

}  // namespace tb
