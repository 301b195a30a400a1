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
    held_ += pixels;
    // Every burst born into the crowd drawing now is thinned as much as the
    // crowd needs to fit, itself included: bursts born together look alike.
    // The first particle is drawn whatever the crowd (a burst never vanishes).
    const int particles = std::max(1, count);
    int stride = 1;
    if (held_ > room_) {
        const double thinning = room_ > 0 ? held_ / room_ : particles;
        stride = std::clamp(static_cast<int>(std::ceil(thinning - 1e-9)), 1, particles);
    }
    share = Share{play, stride, pixels, frame_ + 1};
    return stride;
}

}  // namespace tb
