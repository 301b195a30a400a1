#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "support/FreshPrefs.h"

namespace {

// Tests run without a display or a sound card unless the caller chose a
// driver: SDL then uses its dummy video and audio drivers.
struct DummyDrivers {
    DummyDrivers() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
} dummyDrivers;

// Every test starts with an empty settings store of its own, in memory.
class FreshPrefsPerTest : public ::testing::EmptyTestEventListener {
  public:
    void OnTestStart(const ::testing::TestInfo&) override {
        prefs_ = std::make_unique<tb::test::FreshPrefs>();
    }
    void OnTestEnd(const ::testing::TestInfo&) override { prefs_.reset(); }

  private:
    std::unique_ptr<tb::test::FreshPrefs> prefs_;
};

struct RegisterListeners {
    RegisterListeners() {
        ::testing::UnitTest::GetInstance()->listeners().Append(new FreshPrefsPerTest);
    }
} registerListeners;

}  // namespace
