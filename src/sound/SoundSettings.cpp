/*
 * Reads and writes the two sound switches in Prefs, falling back to the old effects key.
 */
#include "sound/SoundSettings.h"

#include <string>

#include "platform/prefs/Prefs.h"

namespace tb {

namespace {

bool StoredSwitch(std::string_view key) {
    return Prefs::GetInt(key, 1) == 1;
}

}  // namespace

bool SoundSettings::MusicOn() {
    return StoredSwitch(MusicKey);
}

bool SoundSettings::SoundOn() {
    // The old text counts only until the new key is written.
    if (!Prefs::HasKey(SoundKey) && Prefs::HasKey(OldSoundKey)) {
        return Prefs::GetString(OldSoundKey, "true") == "true";
    }
    return StoredSwitch(SoundKey);
}

void SoundSettings::StoreMusicOn(bool on) {
    Prefs::SetInt(MusicKey, on ? 1 : 0);
}

void SoundSettings::StoreSoundOn(bool on) {
    Prefs::SetInt(SoundKey, on ? 1 : 0);
}

void SoundSettings::StoreDefaults() {
    if (!Prefs::HasKey(SoundKey)) {
        // Storing SoundOn() instead of a plain 1 carries an old "false" over as 0.
        StoreSoundOn(SoundOn());
    }
    if (!Prefs::HasKey(MusicKey)) {
        StoreMusicOn(MusicOn());
    }
}

}  // namespace tb
