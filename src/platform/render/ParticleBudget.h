#pragma once

#include <cstdint>
#include <unordered_map>

namespace tb {

// Shares out a frame's room for particle pixels among the bursts on screen,
// so that a board full of explosions costs about what a few do. A burst
// asks once, when it is first drawn (each play of it anew), with the pixels
// its particles cover at their largest. While all the bursts drawing, itself
// included, fit in the room it draws every particle; in a crowd k times the
// room it draws every k-th by birth, the first always. Its stride stays for
// the rest of its life (no particle comes and goes while it flies), and its
// share is given back once it is no longer drawn.
class ParticleBudget {
  public:
    explicit ParticleBudget(double pixels = 0) : room_(pixels) {}

    // The pixels the bursts of a frame may cover in all (the output's size
    // changed); bursts already drawing keep their strides.
    void SetRoom(double pixels) { room_ = pixels; }
    double Room() const { return room_; }

    // Frame `frame` begins (numbers rise; the same again does nothing): the
    // bursts not asked about since the frame before go.
    void BeginFrame(std::uint64_t frame);
    // The stride of the burst `id` in its play `play`, with `count` particles
    // covering `pixels` when all are drawn: 1 draws all of them; k draws the
    // particles born k-th, 2k-th, ... after the first.
    int StrideOf(const void* id, std::uint64_t play, int count, double pixels);
    // The pixels the bursts drawing now cover at their largest, all drawn.
    double Held() const { return held_; }

    // Whether the particle born `index`-th is drawn at `stride`.
    static bool Draws(int index, int stride) { return stride <= 1 || index % stride == 0; }

  private:
    struct Share {
        std::uint64_t play = 0;
        int stride = 1;
        double pixels = 0;
        std::uint64_t seen = 0;
    };
    double room_;
    double held_ = 0;
    std::uint64_t frame_ = 0;
    std::unordered_map<const void*, Share> shares_;
};

}  // namespace tb
