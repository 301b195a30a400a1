#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tb {

// A random generator. Every generator of the run derives from one root seed
// (`--seed`), so a seeded run repeats exactly, on every platform: the
// generator (64-bit Mersenne Twister) is fully specified, and ranges, floats
// and shuffles are mapped from its bits here rather than by the standard
// library's distributions, whose results differ between implementations.
class Random {
  public:
    explicit Random(std::uint64_t seed) : engine_(seed) {}

    // A generator for a named stream, seeded from the root seed and the name.
    static Random ForStream(std::string_view name);
    // The generator of a named stream that lives for the whole run and is
    // seeded again, from the new root seed, whenever the root seed is set.
    static Random& Stream(std::string_view name);
    // The app's shared generator, reseeded when the root seed is set.
    static Random& Shared();
    static void SetRootSeed(std::uint64_t seed);
    static std::uint64_t RootSeed();

    // The next 64 bits of the generator.
    std::uint64_t Bits() {
        ++draws_;
        return engine_();
    }
    // How many times Bits() was drawn since the generator was seeded.
    std::uint64_t Draws() const { return draws_; }

    // Every named stream with its draws since it was last seeded: with the
    // root seed, where each stands (a problem report restores it so).
    static std::vector<std::pair<std::string, std::uint64_t>> StreamDraws();
    // Moves the named stream on by count draws, as if drawn.
    static void SkipDraws(std::string_view name, std::uint64_t count);
    // An integer in [minInclusive, maxExclusive), each equally likely;
    // minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive], from 24 bits of the generator.
    float Range(float minInclusive, float maxInclusive);
    float Value() { return Range(0.0f, 1.0f); }
    // Shuffles in place (Fisher-Yates from the end), every order equally likely.
    template <class T>
    void Shuffle(std::vector<T>& list) {
        for (int n = static_cast<int>(list.size()); n > 1; --n) {
            const int k = Range(0, n);
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n - 1)]);
        }
    }

  private:
    std::mt19937_64 engine_;
    std::uint64_t draws_ = 0;
};

}  // namespace tb
