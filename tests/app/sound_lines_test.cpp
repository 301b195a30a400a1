/*
 * Plays and stops clips on the headless audio while a SoundLines object lives, then compares the
 * JSON lines written to a temporary file.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "app/SoundLines.h"
#include "platform/audio/HeadlessAudio.h"

namespace tb {
namespace {

std::string ReadAll(std::FILE* file) {
    // Rewinding also flushes what was written, which a stream used for both needs before it is
    // read.
    std::rewind(file);
    std::string text;
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, file)) {
        text.append(buffer, n);
    }
    return text;
}

TEST(SoundLinesTest, StartsAndDeliberateStopsPrintTheirLinesWhileInstalled) {
    HeadlessAudio audio;
    audio.AddClip("Rain", 1.0f);
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    JsonLines out(file);
    const AudioClip rain = *audio.LoadClip("Rain");
    {
        SoundLines lines(out);
        VoiceId first = audio.Play(rain, false, 1);
        VoiceId second = audio.Play(rain, false, 1);
        audio.Stop(first);
        audio.Stop(second, false);  // a finished voice going back to its pool
        audio.Stop(first);          // already stopped
    }
    // The SoundLines object went with its scope, so this third start adds no line: the file holds
    // two starts and one stop.
    audio.Play(rain, false, 1);
    EXPECT_EQ(ReadAll(file),
              "{\"sound\":\"Rain\"}\n{\"sound\":\"Rain\"}\n{\"sound_stop\":\"Rain\"}\n");
    std::fclose(file);
}

}  // namespace
}  // namespace tb
