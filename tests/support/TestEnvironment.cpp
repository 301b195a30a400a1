#include <cstdlib>

namespace {

// Tests run without a display or a sound card unless the caller chose a
// driver: SDL then uses its dummy video and audio drivers.
struct DummyDrivers {
    DummyDrivers() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} dummyDrivers;

}  // namespace
