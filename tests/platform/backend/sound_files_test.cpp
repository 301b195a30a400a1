#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/ClipLength.h"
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
        EXPECT_FALSE(ClipLength(name).has_value()) << name;
    }
    EXPECT_EQ(errors, 4);
    EXPECT_FALSE(ClipLength("missing").has_value());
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

// The shipped sounds (Ogg Vorbis) have the lengths the generator made them
// with, as its README lists them, both as read headless and as the mixer
// decodes them.
TEST(SoundFilesTest, ShippedSoundsHaveTheirGeneratedLengths) {
    std::ifstream readme(Files::ContentPath("sounds/README.md"));
    ASSERT_TRUE(readme) << "content/sounds/README.md";
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    MixerAudio mixer;
    int listed = 0;
    for (std::string line; std::getline(readme, line);) {
        // | Name.ogg | 0.20 s | ... |
        if (!line.starts_with("| ") || line.find(".ogg |") == std::string::npos) {
            continue;
        }
        const size_t dot = line.find(".ogg");
        const std::string name = line.substr(2, dot - 2);
        const float listedLength = std::stof(line.substr(dot + 6));
        SCOPED_TRACE(name);
        ++listed;
        EXPECT_TRUE(ClipPath(name).ends_with(".ogg"));
        const std::optional<float> length = ClipLength(name);
        ASSERT_TRUE(length.has_value());
        EXPECT_NEAR(*length, listedLength, 0.0051);
        if (mixer.Ok()) {
            const std::optional<AudioClip> clip = mixer.LoadClip(name);
            ASSERT_TRUE(clip.has_value());
            EXPECT_NEAR(clip->length, *length, 0.001);
        }
    }
    EXPECT_GE(listed, 30);
}

// An old content folder's WAV files still load, and a file that only claims
// to be Ogg Vorbis gives no clip.
TEST(SoundFilesTest, WavStillLoadsAndABrokenOggIsRefused) {
    test::TempDir content;
    const std::filesystem::path sounds = content.Path() / "sounds";
    std::filesystem::create_directories(sounds);
    {
        // Half a second of silence: 16-bit mono PCM at 8000 Hz.
        const std::uint32_t rate = 8000, samples = 4000, data = samples * 2;
        std::ofstream wav(sounds / "old.wav", std::ios::binary);
        auto put32 = [&](std::uint32_t v) { wav.write(reinterpret_cast<const char*>(&v), 4); };
        auto put16 = [&](std::uint16_t v) { wav.write(reinterpret_cast<const char*>(&v), 2); };
        wav << "RIFF";
        put32(36 + data);
        wav << "WAVEfmt ";
        put32(16);
        put16(1);
        put16(1);
        put32(rate);
        put32(rate * 2);
        put16(2);
        put16(16);
        wav << "data";
        put32(data);
        wav << std::string(data, '\0');
        std::ofstream(sounds / "broken.ogg", std::ios::binary) << "OggS but nothing after it";
    }
    const std::string previousRoot = Files::ContentRoot();
    Files::SetContentRoot(content.Path().string());
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    const std::optional<float> length = ClipLength("old");
    ASSERT_TRUE(length.has_value());
    EXPECT_FLOAT_EQ(*length, 0.5f);
    EXPECT_FALSE(ClipLength("broken").has_value());
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    MixerAudio mixer;
    if (mixer.Ok()) {
        const std::optional<AudioClip> clip = mixer.LoadClip("old");
        ASSERT_TRUE(clip.has_value());
        EXPECT_NEAR(clip->length, 0.5f, 0.001f);
        EXPECT_FALSE(mixer.LoadClip("broken").has_value());
    }
    Files::SetContentRoot(previousRoot);
}

}  // namespace
}  // namespace tb
