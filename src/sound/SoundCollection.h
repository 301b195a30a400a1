#pragma once

#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace tb {

// An authored list of clips; a clip's name is its effect name.
struct SoundCollection {
    std::vector<AudioClip> Sounds;

    // The clips of these names that can be loaded; missing ones are left out.
    static SoundCollection Load(const std::vector<std::string>& names);
    // The effects the board and the shop play by name.
    static SoundCollection GameEffects();
    // The effects heard on every screen: buttons, popups, rewards, refills,
    // coins landing, a level unlocked.
    static SoundCollection InterfaceEffects();
};

}  // namespace tb
