#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace tb {

// One input as it entered a frame.
struct RecordedInput {
    enum class Kind : std::uint8_t { Down, Move, Up, Back, Background, Foreground };
    std::uint32_t frame = 0;  // the recorded frame it was applied in
    Kind kind = Kind::Move;
    Vec2 position;  // reference pixels; pointer kinds only
};

// The device's input as it entered the frames, kept in two bounded rings in
// memory: the last kEventCapacity inputs and the duration of each of the last
// kFrameCapacity frames. Appending is a store into a fixed array, so recording
// is always on and costs nothing measurable; a problem report takes the span
// since its level started and writes it as a driver script.
class InputRecording {
  public:
    static constexpr std::size_t kEventCapacity = 10000;
    // 18 minutes at 60 frames a second.
    static constexpr std::size_t kFrameCapacity = 65536;

    // A point of the recording: the frame that was running when it was taken.
    struct Mark {
        std::uint64_t frame = 0;
    };

    // A stretch of frames with the inputs applied in them.
    struct Span {
        std::vector<float> frameSeconds;    // one per frame, oldest first
        std::vector<RecordedInput> inputs;  // frame: index into frameSeconds
        bool complete = true;               // false when the rings no longer held its start
    };

    static void RecordPointer(RecordedInput::Kind kind, Vec2 position);
    static void RecordKey(RecordedInput::Kind kind);
    // A frame begins that stands for this many seconds; the inputs recorded
    // before it (since the last frame began) were applied in it.
    static void RecordFrame(float seconds);

    // The frame running now (the one whose start was recorded last).
    static Mark CurrentFrame();
    // The frames from the marked one up to, and with or without, the running one.
    static Span Since(Mark mark, bool withRunningFrame);
    static void Reset();
};

}  // namespace tb
