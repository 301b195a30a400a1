/*
 * Derives each named generator from one root seed: a seed sequence mixes the root with the hash of
 * the stream's name into a 64-bit seed. Streams are made on first request and then kept in a list.
 * Setting the root seed reseeds them in place and zeroes their draw counts, so to restore a
 * stream, set the root first and skip its recorded draws afterwards.
 */
#include "platform/core/Random.h"

#include <chrono>
#include <memory>
#include <string>

namespace tb {
namespace {

std::uint64_t& root() {
    static std::uint64_t seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return seed;
}

// The named streams of the run; a stream's generator keeps its address.
std::vector<std::pair<std::string, std::unique_ptr<Random>>>& streams() {
    // Growth of the vector moves only the pointers, so references handed out by Stream stay valid.
    static std::vector<std::pair<std::string, std::unique_ptr<Random>>> all;
    return all;
}

// FNV-1a, stable across runs and platforms, to turn a stream name into bits.
std::uint64_t HashName(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ull;
    // Bytes are taken as unsigned, since a signed char above 127 would hash differently on some
    // platforms.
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
    std::uint32_t words[2];
    seq.generate(words, words + 2);
    return Random(static_cast<std::uint64_t>(words[0]) |
                  (static_cast<std::uint64_t>(words[1]) << 32));
}

Random& Random::Stream(std::string_view name) {
    for (auto& [streamName, stream] : streams()) {
        if (streamName == name) {
            return *stream;
        }
    }
    // The seed depends on root and name alone, so the order in which streams are first requested
    // does not change their values.
    auto& added =
        streams().emplace_back(std::string(name), std::make_unique<Random>(ForStream(name)));
    return *added.second;
}

Random& Random::Shared() {
    return Stream("shared");
}

void Random::SetRootSeed(std::uint64_t seed) {
    root() = seed;
    for (auto& [name, stream] : streams()) {
        *stream = ForStream(name);
    }
}

std::vector<std::pair<std::string, std::uint64_t>> Random::StreamDraws() {
    std::vector<std::pair<std::string, std::uint64_t>> draws;
    for (const auto& [name, stream] : streams()) {
        draws.emplace_back(name, stream->Draws());
    }
    return draws;
}

void Random::SkipDraws(std::string_view name, std::uint64_t count) {
    Random& stream = Stream(name);
    // discard bypasses Bits, so the count is added by hand.
    stream.engine_.discard(count);
    stream.draws_ += count;
}

std::uint64_t Random::RootSeed() {
    return root();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // An empty range takes no draw, so the stream does not move.
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) -
                                                          static_cast<std::int64_t>(minInclusive));
    // Drops the lowest draws that would make some values likelier than
    // others: 2^64 mod span of them, so at most one draw in two.
    const std::uint64_t rejectBelow = (0 - span) % span;
    // For span 10 the limit is 6: draws 0 to 5 are redrawn, and the number of values left is a
    // multiple of 10.
    std::uint64_t bits = Bits();
    while (bits < rejectBelow) {
        bits = Bits();
    }
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) +
                            static_cast<std::int64_t>(bits % span));
}

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive <= minInclusive) {
        return minInclusive;
    }
    // The top 24 bits (a float's precision) as a fraction of [0, 1].
    constexpr float kLargest = static_cast<float>((1u << 24) - 1);
    // 24 bits convert to float exactly, and the largest gives exactly 1.
    const float fraction = static_cast<float>(Bits() >> 40) / kLargest;
    const float value = minInclusive + fraction * (maxInclusive - minInclusive);
    // Rounding in the sum could pass the upper bound.
    return value < maxInclusive ? value : maxInclusive;
}

}  // namespace tb
