/*
 * Plays a scene's effects by name on a pool of child voices. Awake indexes the clips, Start fills
 * the pool, and each play takes a free voice or adds one. SoundPlayer reaches the system through
 * the static inUse pointer, which has to be set with Use.
 */
#include "sound/SoundSystem.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/log/Log.h"
#include "sound/BackgroundMusic.h"
#include "sound/SoundFx.h"
#include "sound/SoundSettings.h"

namespace tb {

SoundSystem* SoundSystem::inUse = nullptr;

void SoundSystem::Awake() {
    SoundSettings::StoreDefaults();
    for (const SoundCollection& collection : Collections) {
        for (const AudioClip& clip : collection.Sounds) {
            // emplace leaves an existing entry alone, so the earlier collection wins.
            if (!nameToSound.emplace(clip.name, clip).second) {
                Log::Warning(fmt::format(
                    "Sound \"{}\" is in more than one collection; the first is used", clip.name));
            }
        }
    }
}

void SoundSystem::Start() {
    // Tops up instead of adding eight: if plays before Start made two voices, six more are added.
    while (PoolSize() < kInitialVoices) {
        AddVoice();
    }
}

void SoundSystem::OnDestroy() {
    // Another system may have been put in use by now, and it must stay.
    if (inUse == this) {
        inUse = nullptr;
    }
}

void SoundSystem::PlaySoundFx(const std::string& name) {
    auto found = nameToSound.find(name);
    if (found != nameToSound.end()) {
        PlaySoundFx(found->second);
    } else if (unknownNames.insert(name).second) {
        // Logged once a name: an effect missing from the scene is easy to miss by ear.
        Log::Warning(
            fmt::format("Sound \"{}\" is not among this scene's effects; it plays nothing", name));
    }
}

void SoundSystem::PlaySoundFx(const std::optional<AudioClip>& clip) {
    // The switch is read at each play, so a change applies from the next effect on.
    if (!SoundSettings::SoundOn() || !clip) {
        return;
    }
    TakeVoice().Play(*clip);
}

void SoundSystem::StopSoundFx(const std::string& name) {
    for (SoundFx* voice : soundFxPool) {
        if (voice->InUse() && voice->audioSource->clip && voice->audioSource->clip->name == name) {
            voice->audioSource->Stop(true);
            voice->KillSoundFx();
        }
    }
}

void SoundSystem::SetSoundEnabled(bool enabled) {
    SoundSettings::StoreSoundOn(enabled);
}

void SoundSystem::SetMusicEnabled(bool enabled) {
    BackgroundMusic::SwitchMusic(enabled);
}

int SoundSystem::VoicesInUse() const {
    int count = 0;
    for (const SoundFx* voice : soundFxPool) {
        count += voice->InUse();
    }
    return count;
}

SoundFx& SoundSystem::TakeVoice() {
    for (SoundFx* voice : soundFxPool) {
        if (!voice->InUse()) {
            voice->gameObject().SetActive(true);
            return *voice;
        }
    }
    // All voices are busy, so the pool grows and no effect is dropped or cut short.
    SoundFx& voice = AddVoice();
    voice.gameObject().SetActive(true);
    return voice;
}

SoundFx& SoundSystem::AddVoice() {
    GameObject& object = GameObject::Create("SoundFx", &transform());
    object.AddComponent<AudioSource>();
    SoundFx& voice = object.AddComponent<SoundFx>();
    // A new voice waits inactive until TakeVoice activates it, just before Play.
    object.SetActive(false);
    soundFxPool.push_back(&voice);
    return voice;
}

}  // namespace tb
