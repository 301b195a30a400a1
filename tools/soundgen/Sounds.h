#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Buffer.h"

namespace tb::soundgen {

// One file the tool writes: its name (the file is "<name>.wav"), what the game
// plays it for (one line of the sounds README) and how to make it.
struct SoundDefinition {
    std::string name;
    std::string purpose;
    std::function<Buffer()> make;
};

// Every sound of the game: the named effects, the menu clips, the extra
// interface sounds and the music loop, in the order the README lists them.
std::vector<SoundDefinition> GameSounds();

// The background music: a seamless loop at 22050 Hz (defined in Music.cpp).
Buffer MakeMusicLoop();

}  // namespace tb::soundgen
