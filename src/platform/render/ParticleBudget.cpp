#include "platform/render/ParticleBudget.h"

#include <algorithm>
#include <cmath>

namespace tb {

void ParticleBudget::BeginFrame(std::uint64_t frame) {
    if (frame == frame_) {
        return;
    }
    frame_ = frame;
    for (auto it = shares_.begin(); it != shares_.end();) {
        if (it->second.seen < frame_) {
            held_ -= it->second.pixels;
            it = shares_.erase(it);
        } else {
            ++it;
        }
    }
    held_ = std::max(0.0, held_);
}

int ParticleBudget::StrideOf(const void* id, std::uint64_t play, int count, double pixels) {
    Share& share = shares_[id];
    if (share.seen != 0 && share.play == play) {
        share.seen = frame_ + 1;
        return share.stride;
    }
    // A burst seen for the first time, or playing again: its old share goes.
    held_ = std::max(0.0, held_ - share.pixels);
    const int particles = std::max(1, count);
    const double free = room_ - held_;
    int stride = 1;
    if (pixels > free) {
        // The fewest dropped that fit; the first particle is drawn whatever
        // the room (a burst never vanishes wholly).
        const double fits = free > 0 ? free / pixels * particles : 0;
        const int kept = std::clamp(static_cast<int>(std::floor(fits)), 1, particles);
        stride = (particles + kept - 1) / kept;
    }
    const int drawn = (particles + stride - 1) / stride;
    share = Share{play, stride, pixels * drawn / particles, frame_ + 1};
    held_ += share.pixels;
    return stride;
}

}  // namespace tb
