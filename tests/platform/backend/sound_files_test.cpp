#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/WavLength.h"
#include "platform/backend/sdl/MixerAudio.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "support/TempDir.h"

namespace tb {
namespace {

// A folder, a pipe, a device or a huge file where a sound file should be must
// not reach the sound readers (a pipe would block the game's start, a device
// never ends, a huge file fills the memory): each is logged as an error and
// gives no clip, while a missing sound is only a warning.
TEST(SoundFilesTest, OnlyRegularFilesOfSaneSizeReachTheSoundReaders) {
    test::TempDir content;
    const std::filesystem::path sounds = content.Path() / "sounds";
    std::filesystem::create_directories(sounds / "folder.wav");
    ASSERT_EQ(mkfifo((sounds / "pipe.wav").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", sounds / "device.wav");
    {
        // Sparse: past the size limit without taking the disk.
        std::ofstream huge(sounds / "huge.wav", std::ios::binary);
        huge.seekp(static_cast<std::streamoff>(kMaxClipBytes) + 1);
        huge.put('\0');
    }
    const std::string previousRoot = Files::ContentRoot();
    Files::SetContentRoot(content.Path().string());
    int errors = 0, warnings = 0;
    ScopedLogSink sink([&](LogLevel level, std::string_view) {
        errors += level == LogLevel::Error;
        warnings += level == LogLevel::Warning;
    });

    const std::vector<std::string> damaged = {"folder", "pipe", "device", "huge"};
    for (const std::string& name : damaged) {
        EXPECT_FALSE(WavLength(name).has_value()) << name;
    }
    EXPECT_EQ(errors, 4);
    EXPECT_FALSE(WavLength("missing").has_value());
    EXPECT_EQ(errors, 4) << "a missing sound is no error";
    EXPECT_GE(warnings, 1);

    setenv("SDL_AUDIODRIVER", "dummy", 0);
    MixerAudio mixer;
    if (mixer.Ok()) {
        for (const std::string& name : damaged) {
            EXPECT_FALSE(mixer.LoadClip(name).has_value()) << name;
        }
        EXPECT_EQ(errors, 8);
    }
    Files::SetContentRoot(previousRoot);
}

}  // namespace
}  // namespace tb
