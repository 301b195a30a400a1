/*
 * Builds lists of clips from fixed effect names, which SoundSystem later indexes by clip name.
 */
#include "sound/SoundCollection.h"

namespace tb {

SoundCollection SoundCollection::Load(const std::vector<std::string>& names) {
    SoundCollection collection;
    for (const std::string& name : names) {
        // Clips keep the order of `names`, and one that fails to load is skipped: three names with
        // one missing give two clips.
        if (auto clip = Audio::Current().LoadClip(name)) {
            collection.Sounds.push_back(*clip);
        }
    }
    return collection;
}

SoundCollection SoundCollection::GameEffects() {
    return Load({"Connect", "TileMatch", "Ice", "Jelly", "Stone", "Wood", "TileFalling",
                 "Collectable", "Booster", "ReachedGoal", "StarProgressBar", "AwardBoosterPop",
                 "BuyCoinsButton", "Rain"});
}

SoundCollection SoundCollection::InterfaceEffects() {
    return Load({"ButtonClick", "PopupOpen", "PopupClose", "DailyReward", "LivesRefill", "Coin",
                 "UnlockLevelSound"});
}

}  // namespace tb
