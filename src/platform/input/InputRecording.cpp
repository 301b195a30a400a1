#include "platform/input/InputRecording.h"

#include <array>

namespace tb {
namespace {

struct Rings {
    std::array<RecordedInput, InputRecording::kEventCapacity> inputs{};
    std::array<float, InputRecording::kFrameCapacity> frameSeconds{};
    std::uint64_t inputCount = 0;  // ever recorded
    std::uint64_t frameCount = 0;  // ever begun
};

Rings& rings() {
    static Rings r;
    return r;
}

// The frame that inputs recorded now are applied in: the one about to begin.
std::uint32_t PendingFrame() {
    return static_cast<std::uint32_t>(rings().frameCount);
}

void Append(RecordedInput input) {
    Rings& r = rings();
    r.inputs[r.inputCount % InputRecording::kEventCapacity] = input;
    ++r.inputCount;
}

}  // namespace

void InputRecording::RecordPointer(RecordedInput::Kind kind, Vec2 position) {
    Append({PendingFrame(), kind, position});
}

void InputRecording::RecordKey(RecordedInput::Kind kind) {
    Append({PendingFrame(), kind, {}});
}

void InputRecording::RecordFrame(float seconds) {
    Rings& r = rings();
    r.frameSeconds[r.frameCount % kFrameCapacity] = seconds;
    ++r.frameCount;
}

InputRecording::Mark InputRecording::CurrentFrame() {
    const std::uint64_t begun = rings().frameCount;
    return {begun > 0 ? begun - 1 : 0};
}

InputRecording::Span InputRecording::Since(Mark mark, bool withRunningFrame) {
    const Rings& r = rings();
    Span span;
    const std::uint64_t end =
        withRunningFrame || r.frameCount == 0 ? r.frameCount : r.frameCount - 1;
    if (mark.frame >= end) {
        return span;
    }
    if (r.frameCount - mark.frame > kFrameCapacity) {
        span.complete = false;
    }
    const std::uint64_t firstFrame = span.complete ? mark.frame : r.frameCount - kFrameCapacity;
    for (std::uint64_t f = firstFrame; f < end; ++f) {
        span.frameSeconds.push_back(r.frameSeconds[f % kFrameCapacity]);
    }
    // Inputs are in frame order; the oldest still held is kEventCapacity back.
    const std::uint64_t oldest = r.inputCount > kEventCapacity ? r.inputCount - kEventCapacity : 0;
    for (std::uint64_t i = oldest; i < r.inputCount; ++i) {
        RecordedInput input = r.inputs[i % kEventCapacity];
        if (input.frame < firstFrame) {
            continue;
        }
        if (i == oldest && oldest > 0) {
            span.complete = false;  // inputs of the span's start may be overwritten
        }
        if (input.frame >= end) {
            break;
        }
        input.frame = static_cast<std::uint32_t>(input.frame - firstFrame);
        span.inputs.push_back(input);
    }
    return span;
}

void InputRecording::Reset() {
    // Only the counts: the rings are large, and what lies past a count is never read.
    rings().inputCount = 0;
    rings().frameCount = 0;
}

}  // namespace tb
