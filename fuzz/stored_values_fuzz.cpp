// Stored values read back on start-up: whatever a damaged or edited settings
// store holds under the colour order ("num_available_colors",
// "available_colors_{i}"), the time of the next free life ("next_life_time")
// and the daily reward's date ("date_last_played"), the readers take it
// without crashing or hanging and leave the game in a state it can play from:
// a colour order of real colours, lives within their range, a reward
// position on the calendar, one reward a day.
//
// The input is lines of "i KEY VALUE" (an integer value) or "s KEY VALUE"
// (a text value), stored as written before the readers run; other lines are
// skipped.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "board/TilePools.h"
#include "model/GameConfiguration.h"
#include "model/LevelData.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "board/ObjectPool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/time/LocalClock.h"
#include "progress/CheckForFreeLives.h"
#include "progress/CoinsSystem.h"
#include "progress/DailyReward.h"
#include "progress/LivesSystem.h"
#include "progress/PlayerProgress.h"

namespace {

using namespace tb;

// A headless engine with one scene holding the colour pools, made once.
struct Game {
    Game() : engine(EngineOptions{1, 0}, std::make_unique<HeadlessBackend>(60)) {
        Scenes::ClearRegistry();
        Scenes::Register(0, "Start", [] {});
        engine.RunFrame();
        Resources::Register("Fuzz/Tile", [](GameObject&) {});
        GameObject& object = GameObject::Create("TilePools");
        pools = &object.AddComponent<TilePools>();
        for (int colour = 0; colour < EnumCount<ColorTileType>(); ++colour) {
            GameObject& pool = GameObject::Create("ColourPool");
            ObjectPool& colourPool = pool.AddComponent<ObjectPool>();
            colourPool.Prefab = "Fuzz/Tile";
            pools->colorTilePools.push_back(&colourPool);
        }
    }
    Engine engine;
    TilePools* pools = nullptr;
};

void StoreLines(std::string_view text) {
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.size() < 3 || line[1] != ' ' || (line[0] != 'i' && line[0] != 's')) {
            continue;
        }
        const std::string_view rest = line.substr(2);
        const size_t space = rest.find(' ');
        const std::string_view key = rest.substr(0, space);
        const std::string_view value =
            space == std::string_view::npos ? std::string_view() : rest.substr(space + 1);
        if (line[0] == 's') {
            Prefs::SetString(key, value);
        } else {
            int32_t number = 0;
            std::from_chars(value.data(), value.data() + value.size(), number);
            Prefs::SetInt(key, number);
        }
    }
}

void ReadColourOrder(TilePools& pools) {
    // The colours of a shipped level.
    LevelData level;
    level.Number = 1;
    level.AvailableColors = {ColorTileType::Color1, ColorTileType::Color2, ColorTileType::Color4,
                             ColorTileType::Color5};
    pools.Initialize(level);
    const auto order = pools.ColorOrder();
    if (order.empty() || static_cast<int>(order.size()) > ColorOrderKeys::MaxCount ||
        order.size() != pools.RandomizedColorTilePools().size()) {
        fuzz::Fail("a level with colours plays with an order of 1 to 6 colours, each with a pool");
    }
    for (const ColorTileType colour : order) {
        if (!IsValidEnum(colour)) {
            fuzz::Fail("every entry of the colour order is a colour");
        }
    }
    GameObject* tile = pools.GetRandomColorTile();
    if (tile == nullptr) {
        fuzz::Fail("a random tile can be drawn from the order");
    }
    ReturnToPool(*tile);
    ColorOrderKeys::DeleteStored();
    if (Prefs::HasKey(ColorOrderKeys::Count)) {
        fuzz::Fail("the stored colour order is deleted");
    }
}

void ReadLives() {
    GameConfiguration config;
    config.MaxLives = 5;
    config.TimeToNextLife = 1800;
    config.LivesRefillCost = 100;
    LivesSystem lives;
    CoinsSystem coins;
    coins.GameConfig = config;
    (void)CheckForFreeLives::StoredNextLifeTime();
    CheckForFreeLives keeper(config, lives, coins);
    keeper.CatchUp();
    for (int second = 0; second < 3; ++second) {
        keeper.Tick(1.0f);
    }
    const int32_t count = keeper.Lives();
    if (count < 0 || count > config.MaxLives) {
        fuzz::Fail("the lives stay between 0 and the most a player may hold");
    }
    if (keeper.timeSpan.count() < 0 || keeper.timeSpan.count() > config.TimeToNextLife) {
        fuzz::Fail("the wait for the next life is never longer than one life's time");
    }
}

void ReadDailyReward() {
    const DailyRewardStatus status = DailyReward::Status();
    if (status.Day < 0 || status.Day >= DailyReward::NumDays) {
        fuzz::Fail("the reward's position is on the calendar");
    }
    if (const auto given = DailyReward::CheckDailyBonus();
        given && (*given < 0 || *given >= DailyReward::NumDays)) {
        fuzz::Fail("the reward given is on the calendar");
    }
    if (DailyReward::Status().Due) {
        fuzz::Fail("one day never grants twice");
    }
}

// A win from whatever the progress keys hold: the frontier never goes back
// (a stored frontier at the largest number stays there, never wraps).
void ReadProgress() {
    const int32_t frontier = PlayerProgress::NextLevel();
    PlayerProgress::OnLevelWon(frontier, 100, 2);
    if (PlayerProgress::NextLevel() < frontier) {
        fuzz::Fail("a win never moves the frontier back");
    }
    if (PlayerProgress::LevelStars(frontier) < 2) {
        fuzz::Fail("a win records its stars under the level played");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    static Game game;
    // Noon of a fixed day, so that a run does not depend on when it runs.
    LocalClock::SetFixed(*LocalClock::ParseIso("2026-12-24T12:00:00"));
    PrefsStore store;  // in memory
    Prefs::Use(&store);
    StoreLines(std::string_view(reinterpret_cast<const char*>(data), size));
    ReadColourOrder(*game.pools);
    ReadLives();
    ReadDailyReward();
    ReadProgress();
    Prefs::Use(nullptr);
    return 0;
}
