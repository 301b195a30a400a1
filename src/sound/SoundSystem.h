#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "sound/SoundCollection.h"

namespace tb {

class SoundFx;

// The named sound effects of a scene: every clip of its collections by
// name, each play on a pooled voice of its own so effects overlap. Plays
// only while "sound_enabled" is 1.
class SoundSystem : public Behaviour {
  public:
    static constexpr int kInitialVoices = 8;

    explicit SoundSystem(std::vector<SoundCollection> collections =
                             {SoundCollection::GameEffects(), SoundCollection::InterfaceEffects()})
        : Collections(std::move(collections)) {}

    std::vector<SoundCollection> Collections;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlaySoundFx(const std::string& name);
    void PlaySoundFx(const std::optional<AudioClip>& clip);
    // Stops every voice now playing the named clip.
    void StopSoundFx(const std::string& name);
    void SetSoundEnabled(bool enabled);
    void SetMusicEnabled(bool enabled);

    // The system the game's effects play on (SoundPlayer's front), or null;
    // a system going away stops being the one in use.
    static SoundSystem* InUse() { return inUse; }
    static void Use(SoundSystem* system) { inUse = system; }

    // Voices taken from the pool and not yet returned.
    int VoicesInUse() const;
    int PoolSize() const { return static_cast<int>(soundFxPool.size()); }

  private:
    SoundFx& TakeVoice();
    SoundFx& AddVoice();

    std::vector<SoundFx*> soundFxPool;
    std::map<std::string, AudioClip> nameToSound;
    std::set<std::string> unknownNames;  // played but not loaded, each logged once
    static SoundSystem* inUse;
};

}  // namespace tb
