/*
 * Checks that the app's services replace the global audio, preferences and clock while their
 * AppServices object lives, and that the former ones answer again afterwards. The block scopes set
 * the lifetimes, so each closing brace is a step of the test.
 */
#include <gtest/gtest.h>

#include "app/AppServices.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/time/LocalClock.h"
#include "support/TempDir.h"

namespace tb {
namespace {

// A headless backend that does offer an audio device, so there is something to install and compare
// by address.
class BackendWithAudio : public HeadlessBackend {
  public:
    Audio* AudioDevice() override { return &audio; }
    HeadlessAudio audio;
};

TEST(AppServicesTest, ServicesAreInstalledForTheRunAndPutBackInReverseOrder) {
    test::TempDir folder;
    // Selects the built-in store, whose address is kept to recognise it after the services are
    // gone.
    Prefs::Use(nullptr);
    PrefsStore* builtIn = &Prefs::Store();
    BackendWithAudio device;
    {
        AppServices services;
        InstallSettings(services, folder.Path().string());
        InstallFixedClock(services, *LocalClock::ParseIso("2026-12-24T10:00:00"));
        {
            AppServices deviceServices;
            InstallDeviceServices(deviceServices, device);
            EXPECT_EQ(&Audio::Current(), &device.audio);
            EXPECT_EQ(deviceServices.Names(), std::vector<std::string>{"audio"});
        }
        EXPECT_NE(&Audio::Current(), &device.audio) << "the device's audio goes with it";

        EXPECT_EQ(services.Names(), (std::vector<std::string>{"settings", "clock"}));
        EXPECT_NE(&Prefs::Store(), builtIn);
        EXPECT_TRUE(Prefs::Store().IsPersistent());
        // This goes to the folder's store only: the built-in store must not know the key later,
        // while a new store on the same folder must.
        Prefs::SetInt("kept", 5);
        EXPECT_TRUE(LocalClock::IsFixed());
        EXPECT_EQ(LocalClock::NowIso(), "2026-12-24T10:00:00");
    }
    EXPECT_EQ(&Prefs::Store(), builtIn) << "the built-in store answers again";
    EXPECT_FALSE(Prefs::HasKey("kept"));
    EXPECT_FALSE(LocalClock::IsFixed());

    // A second installation on the same folder stands for the next run of the app.
    AppServices again;
    InstallSettings(again, folder.Path().string());
    EXPECT_EQ(Prefs::GetInt("kept"), 5) << "the store was written to its folder";
}

TEST(AppServicesTest, AHeadlessDeviceInstallsNoAudio) {
    HeadlessBackend device;
    AppServices services;
    InstallDeviceServices(services, device);
    EXPECT_TRUE(services.Names().empty());
}

}  // namespace
}  // namespace tb
