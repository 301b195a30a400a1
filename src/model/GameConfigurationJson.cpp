/*
 * Converts the tuning record to JSON and back. The table of integer rules drives writing, reading
 * and range checking alike, so the three agree on keys and order. Reading runs in two stages:
 * JsonFieldReader first fills the fields and collects faults in the caller's ReadProblems, then
 * CheckRecord judges the values, but only when the first stage added no error. Any error discards
 * the whole record, while warnings leave it usable.
 */
#include "model/GameConfigurationJson.h"

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "model/GameplayConstants.h"
#include "model/JsonFieldReader.h"

namespace tb {
namespace {

// Floats are written with their shortest exact text (1.2, not 1.2000000476837158).
double ShortestDouble(float value) {
    // Widening the float directly would carry its binary rounding into the file, so the value goes
    // through its short decimal text and becomes the double nearest to that.
    return std::stod(fmt::format("{}", value));
}

// The chain of a booster lies on the board only when the chain has more than
// four plain tiles: shorter chains are destroyed whole.
constexpr int32_t SmallestChainThatKeepsItsLastTile = 5;

// One row ties a JSON key to a record member through a member pointer, so loops can read, write
// and check the integer fields without naming them. A new integer field needs a row here to be
// stored at all.
struct IntRule {
    // The key as spelled in the file, which can differ from the member's name: "numExtraTime"
    // fills ExtraSeconds.
    const char* Name;
    int32_t GameConfiguration::*Field;
    // Inclusive: a value equal to it passes.
    int32_t Minimum;
    // Ends up in parentheses at the end of the error text.
    const char* Why;
};

// Values outside these bounds break the game (a division by zero, lives that
// can never be had, a price that pays the player).
constexpr IntRule IntRules[] = {
    {"DefaultTileScore", &GameConfiguration::DefaultTileScore, 0, "a score cannot fall"},
    {"MaxLives", &GameConfiguration::MaxLives, 1, "the player needs a life to play"},
    {"TimeToNextLife", &GameConfiguration::TimeToNextLife, 1, "lives regenerate over time"},
    {"LivesRefillCost", &GameConfiguration::LivesRefillCost, 0, "a price cannot be negative"},
    {"InitialCoins", &GameConfiguration::InitialCoins, 0, "a balance cannot be negative"},
    {"NumTilesNeededForRegularBooster", &GameConfiguration::NumTilesNeededForRegularBooster,
     GameplayConstants::NumTilesNeededForMatch, "a booster comes from a chain"},
    {"NumTilesNeededForCrossBooster", &GameConfiguration::NumTilesNeededForCrossBooster,
     GameplayConstants::NumTilesNeededForMatch, "a booster comes from a chain"},
    {"NumTilesNeededForStarBooster", &GameConfiguration::NumTilesNeededForStarBooster,
     GameplayConstants::NumTilesNeededForMatch, "a booster comes from a chain"},
    {"CrusherPowerupAmount", &GameConfiguration::CrusherPowerupAmount, 1,
     "a purchase must grant something"},
    {"CrusherPowerupPrice", &GameConfiguration::CrusherPowerupPrice, 0,
     "a price cannot be negative"},
    {"BombPowerupAmount", &GameConfiguration::BombPowerupAmount, 1,
     "a purchase must grant something"},
    {"BombPowerupPrice", &GameConfiguration::BombPowerupPrice, 0, "a price cannot be negative"},
    {"SwapPowerupAmount", &GameConfiguration::SwapPowerupAmount, 1,
     "a purchase must grant something"},
    {"SwapPowerupPrice", &GameConfiguration::SwapPowerupPrice, 0, "a price cannot be negative"},
    {"ColorBombPowerupAmount", &GameConfiguration::ColorBombPowerupAmount, 1,
     "a purchase must grant something"},
    {"ColorBombPowerupPrice", &GameConfiguration::ColorBombPowerupPrice, 0,
     "a price cannot be negative"},
    {"NumExtraMoves", &GameConfiguration::ExtraMoves, 1, "a purchase must grant something"},
    {"ExtraMovesCost", &GameConfiguration::ExtraMovesCost, 0, "a price cannot be negative"},
    {"numExtraTime", &GameConfiguration::ExtraSeconds, 1, "a purchase must grant something"},
    {"extraTimeCost", &GameConfiguration::ExtraSecondsCost, 0, "a price cannot be negative"},
};

// Returns the entry even when parts of it failed. The faults are in problems, and the caller drops
// the whole configuration because of them.
ResolutionOverride ReadOverride(const nlohmann::json& json, const std::string& path,
                                ReadProblems& problems) {
    ResolutionOverride entry;
    JsonFieldReader reader(json, path, problems);
    reader.String("Name", entry.Name);
    const bool widthRead = reader.Int("Width", entry.Width);
    const bool heightRead = reader.Int("Height", entry.Height);
    // Judged only when both numbers were read. Otherwise a missing "Width", still 0, would be
    // reported a second time as a bad size.
    if (widthRead && heightRead && (entry.Width < 1 || entry.Height < 1)) {
        problems.Errors.push_back(fmt::format("\"{}\" is {} x {}; a screen size must be positive",
                                              path, entry.Width, entry.Height));
    }
    // An unread zoom keeps its default and is not judged. A tiny number such as 1e-60 is readable
    // but becomes 0 as a float, and is refused here.
    if (reader.Float("ZoomLevel", entry.ZoomLevel) && !(entry.ZoomLevel > 0.0f)) {
        problems.Errors.push_back(fmt::format("\"{}\" is {}; a zoom must be above 0",
                                              reader.FieldPath("ZoomLevel"), entry.ZoomLevel));
    }
    return entry;
}

// Expects a record whose required fields were all read, because a field left at its default of 0
// would produce misleading errors. It only adds to problems and changes nothing in config.
void CheckRecord(const GameConfiguration& config, ReadProblems& problems) {
    for (const IntRule& rule : IntRules) {
        const int32_t value = config.*rule.Field;
        if (value < rule.Minimum) {
            problems.Errors.push_back(fmt::format("\"{}\" is {}; it must be at least {} ({})",
                                                  rule.Name, value, rule.Minimum, rule.Why));
        }
    }
    // Equal sizes are allowed: 5, 7, 9 and 5, 5, 9 pass, while 7, 5, 9 is an error.
    if (config.NumTilesNeededForRegularBooster > config.NumTilesNeededForCrossBooster ||
        config.NumTilesNeededForCrossBooster > config.NumTilesNeededForStarBooster) {
        problems.Errors.push_back(fmt::format(
            "booster chain sizes must not decrease from regular to cross to star; they are {}, "
            "{}, {}",
            config.NumTilesNeededForRegularBooster, config.NumTilesNeededForCrossBooster,
            config.NumTilesNeededForStarBooster));
    }
    // The lower bound keeps a value already refused by IntRules from being warned about as well.
    // With a minimum match of 3, the sizes 3 and 4 get the warning and 5 does not.
    if (config.NumTilesNeededForRegularBooster >= GameplayConstants::NumTilesNeededForMatch &&
        config.NumTilesNeededForRegularBooster < SmallestChainThatKeepsItsLastTile) {
        problems.Warnings.push_back(fmt::format(
            "\"NumTilesNeededForRegularBooster\" is {}: chains shorter than {} tiles are "
            "destroyed whole and leave no tile to carry their booster",
            config.NumTilesNeededForRegularBooster, SmallestChainThatKeepsItsLastTile));
    }
    if (!(config.DefaultZoomLevel > 0.0f)) {
        problems.Errors.push_back(fmt::format("\"DefaultZoomLevel\" is {}; a zoom must be above 0",
                                              config.DefaultZoomLevel));
    }
    // One pass with the first entry of each size at hand: the list comes from
    // a file and may be long.
    std::unordered_map<uint64_t, size_t> firstOfSize;
    // Duplicates are only warned about, since GetZoomLevel stops at the first match and a later
    // entry of the same size has no effect.
    const auto& overrides = config.ResolutionOverrides;
    firstOfSize.reserve(overrides.size());
    for (size_t i = 0; i < overrides.size(); ++i) {
        // Width fills the upper 32 bits and height the lower, so 720 x 1600 becomes 720 * 2^32 +
        // 1600 and different sizes never share a key. The casts to uint32_t prevent sign extension
        // from spilling into the other half.
        const uint64_t size = (uint64_t{static_cast<uint32_t>(overrides[i].Width)} << 32) |
                              static_cast<uint32_t>(overrides[i].Height);
        // emplace leaves an existing entry alone, so a third repeat is still reported against the
        // first index, not the second.
        const auto [first, isNew] = firstOfSize.emplace(size, i);
        if (!isNew) {
            problems.Warnings.push_back(
                fmt::format("\"ResolutionOverrides[{}]\" repeats the screen size {} x {} of "
                            "\"ResolutionOverrides[{}]\"; only the first one is used",
                            i, overrides[i].Width, overrides[i].Height, first->second));
        }
    }
}

// A hint later than this is as good as none; a longer value is a typo.
constexpr float kMaxHintIdleSeconds = 600.0f;

}  // namespace

// The JSON library finds the to_json overloads by argument type, so they must stay in the
// namespace of the records. An ordered_json keeps insertion order, which makes the order of these
// assignments the order in the file.
void to_json(nlohmann::ordered_json& json, const ResolutionOverride& entry) {
    json = nlohmann::ordered_json::object();
    json["Name"] = entry.Name;
    json["Width"] = entry.Width;
    json["Height"] = entry.Height;
    json["ZoomLevel"] = ShortestDouble(entry.ZoomLevel);
}

void to_json(nlohmann::ordered_json& json, const GameConfiguration& config) {
    json = nlohmann::ordered_json::object();
    for (const IntRule& rule : IntRules) {
        json[rule.Name] = config.*rule.Field;
    }
    json["DefaultZoomLevel"] = ShortestDouble(config.DefaultZoomLevel);
    json["HintIdleSeconds"] = ShortestDouble(config.HintIdleSeconds);
    // Converts each element through the overload above; an empty vector is written as an empty
    // list, which the reader accepts.
    json["ResolutionOverrides"] = config.ResolutionOverrides;
}

// The return converts implicitly by calling to_json for the configuration.
nlohmann::ordered_json GameConfigurationToJson(const GameConfiguration& config) {
    return config;
}

std::optional<GameConfiguration> GameConfigurationFromJson(const nlohmann::json& json,
                                                           ReadProblems& problems) {
    // The caller may pass problems that already hold errors, so success is judged by whether the
    // count grew, not by whether the list is empty.
    const size_t errorsBefore = problems.Errors.size();
    GameConfiguration config;
    JsonFieldReader reader(json, "", problems);
    // The reader's constructor has already added the error for this case.
    if (!reader.IsObject()) {
        return std::nullopt;
    }
    // IntRules lists the integer fields in record order.
    for (const IntRule& rule : IntRules) {
        // The result is ignored on purpose of the count below: a failed read has added its error,
        // and going on lets one pass report every faulty field.
        reader.Int(rule.Name, config.*rule.Field);
    }
    reader.Float("DefaultZoomLevel", config.DefaultZoomLevel);
    // The reader treats an absent field as an error, so this optional one is looked up first. When
    // absent, the record keeps its default of 6 seconds.
    if (json.is_object() && json.contains("HintIdleSeconds")) {
        // Read into a local so that an out-of-range number cannot replace the default.
        float seconds = config.HintIdleSeconds;
        if (reader.Float("HintIdleSeconds", seconds)) {
            // 600 is accepted, while 0 or 601 gives a warning and leaves the default. A value of
            // the wrong type is still an error and rejects the record.
            if (seconds > 0.0f && seconds <= kMaxHintIdleSeconds) {
                config.HintIdleSeconds = seconds;
            } else {
                problems.Warnings.push_back(
                    fmt::format("\"HintIdleSeconds\" is {}; it must lie in (0, {}], so {} is used",
                                seconds, kMaxHintIdleSeconds, config.HintIdleSeconds));
            }
        }
    }
    // The list is required but may be empty.
    if (const nlohmann::json* overrides = reader.Array("ResolutionOverrides")) {
        for (size_t i = 0; i < overrides->size(); ++i) {
            config.ResolutionOverrides.push_back(
                ReadOverride((*overrides)[i], fmt::format("ResolutionOverrides[{}]", i), problems));
        }
    }
    // Skipped after a failed read: a missing "MaxLives" would still be 0 and would also be
    // reported as below its minimum of 1.
    if (problems.Errors.size() == errorsBefore) {
        CheckRecord(config, problems);
    }
    // Compared again because CheckRecord may have added errors of its own.
    if (problems.Errors.size() != errorsBefore) {
        return std::nullopt;
    }
    return config;
}

}  // namespace tb
