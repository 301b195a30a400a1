/*
 * Sends each named board sound to SoundPlayer first, then to the one shared listener, which is
 * skipped while empty. Installing a listener replaces the one before it.
 */
#include "board/BoardSounds.h"

#include <string>
#include <utility>

#include "sound/SoundPlayer.h"

namespace tb {

namespace {

BoardSounds::Listener& CurrentListener() {
    static BoardSounds::Listener listener;
    return listener;
}

}  // namespace

void BoardSounds::Play(std::string_view name) {
    SoundPlayer::PlaySoundFx(std::string(name));
    if (const BoardSounds::Listener& listener = CurrentListener()) {
        listener(name);
    }
}

void BoardSounds::SetListener(Listener listener) {
    CurrentListener() = std::move(listener);
}

}  // namespace tb
