/*
 * Writes a level record as JSON and reads one back, keeping only a record that passes every check.
 * Writing goes through the to_json overloads: the one for the level hands its tiles and goals to
 * the other two. Reading starts at LevelFromJson, which pulls the plain fields, then the three
 * arrays, and lets the helpers append each fault to one shared ReadProblems instead of stopping at
 * the first. CheckRecord then compares fields with each other, but only if the fields brought no
 * fault. Success is judged by whether the error list grew, so a helper must report a fault there
 * for the record to be refused.
 */
#include "model/LevelJson.h"

#include <fmt/format.h>

#include <algorithm>

#include "model/JsonFieldReader.h"

namespace tb {
namespace {

// The array name and index go to the reader so that a fault can name its cell. A tile with faulty
// fields is still returned; the caller discards the whole record because the error list has grown.
LevelTileData ReadTile(const nlohmann::json& json, size_t index, ReadProblems& problems) {
    LevelTileData tile;
    JsonFieldReader reader(json, "Tiles", index, problems);
    reader.Enum("TileType", tile.TileType);
    reader.Enum("ColorTileType", tile.ColorTileType);
    reader.Enum("RandomColorTileType", tile.RandomColorTileType);
    reader.Enum("BlockerType", tile.BlockerType);
    reader.Enum("CollectibleType", tile.CollectibleType);
    reader.Enum("SlotType", tile.SlotType);
    return tile;
}

LevelGoalData ReadGoal(const nlohmann::json& json, size_t index, ReadProblems& problems) {
    LevelGoalData goal;
    JsonFieldReader reader(json, "Goals", index, problems);
    reader.Enum("Type", goal.Type);
    reader.Enum("ColorTileType", goal.ColorTileType);
    reader.Enum("RandomColorTileType", goal.RandomColorTileType);
    reader.Enum("SlotType", goal.SlotType);
    reader.Enum("BlockerType", goal.BlockerType);
    reader.Enum("CollectibleType", goal.CollectibleType);
    reader.Int("Amount", goal.Amount);
    // Amount starts at 0, so without the IsObject test an entry that is no object would also be
    // blamed for an amount it never held.
    if (reader.IsObject() && goal.Amount < 1) {
        problems.Errors.push_back(fmt::format("\"{}\" is {}; a goal needs at least 1",
                                              reader.FieldPath("Amount"), goal.Amount));
    }
    return goal;
}

// A side that was not read still holds its default 0, and wasRead keeps that 0 from being reported
// as a value of the record. With MaxBoardSide at 9, sides 1 and 9 pass while 0 and 10 are faults.
void CheckBoardSide(std::string_view name, int32_t value, bool wasRead, ReadProblems& problems) {
    if (wasRead && (value < 1 || value > MaxBoardSide)) {
        problems.Errors.push_back(
            fmt::format("\"{}\" is {}, outside 1..{} (the board is at most {} x {} cells)", name,
                        value, MaxBoardSide, MaxBoardSide, MaxBoardSide));
    }
}

// Only chooses the wording of the error in CheckRecord; an empty colour list is a fault with or
// without random tiles.
bool HasRandomTiles(const LevelData& level) {
    return std::any_of(level.Tiles.begin(), level.Tiles.end(), [](const LevelTileData& tile) {
        return tile.TileType == TileType::RandomColor;
    });
}

// Checks of the record as a whole, once every field has been read.
void CheckRecord(const LevelData& level, ReadProblems& problems) {
    if (level.LimitAmount < 1) {
        problems.Errors.push_back(
            fmt::format("\"limit\" is {}; a level needs at least 1 {}", level.LimitAmount,
                        level.LimitKind == LimitType::Time ? "second" : "move"));
    }
    // Testing only the first score against 0 is enough, since the other two may not be lower than
    // the one before. Equal scores pass: 100, 100, 300 is accepted, while 100, 50, 300 fails at
    // the second comparison.
    if (level.Star1Score < 0 || level.Star2Score < level.Star1Score ||
        level.Star3Score < level.Star2Score) {
        problems.Errors.push_back(
            fmt::format("star scores {}, {}, {} must not be negative and must not decrease from "
                        "Star1Score to Star3Score",
                        level.Star1Score, level.Star2Score, level.Star3Score));
    }
    if (level.AvailableColors.empty()) {
        problems.Errors.push_back(
            HasRandomTiles(level)
                ? std::string("\"AvailableColors\" is empty, but the level has random tiles and "
                              "refills need at least one colour")
                : std::string("\"AvailableColors\" is empty, but refills need at least one "
                              "colour"));
    }
    const auto colourCount = static_cast<int32_t>(level.AvailableColors.size());
    for (size_t i = 0; i < level.Goals.size(); ++i) {
        const LevelGoalData& goal = level.Goals[i];
        // The goal's number is used as a position in AvailableColors, so it must be below the
        // list's size: with three colours, 0 to 2 pass and 3 is a fault. An empty list was
        // reported above and would otherwise add a fault for each such goal.
        if (goal.Type == GoalType::CollectRandomTiles && !level.AvailableColors.empty() &&
            ToInt(goal.RandomColorTileType) >= colourCount) {
            problems.Errors.push_back(fmt::format(
                "\"Goals[{}].RandomColorTileType\" is {}, but the level has only {} colour{} in "
                "\"AvailableColors\"",
                i, EnumName(goal.RandomColorTileType), colourCount, colourCount == 1 ? "" : "s"));
        }
    }
}

}  // namespace

// An ordered_json keeps keys in the order they are inserted, so the order of these assignments is
// the field order in the written text. Starting from a fresh object drops whatever the target held
// before.
void to_json(nlohmann::ordered_json& json, const LevelTileData& tile) {
    json = nlohmann::ordered_json::object();
    json["TileType"] = ToInt(tile.TileType);
    json["ColorTileType"] = ToInt(tile.ColorTileType);
    json["RandomColorTileType"] = ToInt(tile.RandomColorTileType);
    json["BlockerType"] = ToInt(tile.BlockerType);
    json["CollectibleType"] = ToInt(tile.CollectibleType);
    json["SlotType"] = ToInt(tile.SlotType);
}

void to_json(nlohmann::ordered_json& json, const LevelGoalData& goal) {
    json = nlohmann::ordered_json::object();
    json["Type"] = ToInt(goal.Type);
    json["ColorTileType"] = ToInt(goal.ColorTileType);
    json["RandomColorTileType"] = ToInt(goal.RandomColorTileType);
    json["SlotType"] = ToInt(goal.SlotType);
    json["BlockerType"] = ToInt(goal.BlockerType);
    json["CollectibleType"] = ToInt(goal.CollectibleType);
    json["Amount"] = goal.Amount;
}

void to_json(nlohmann::ordered_json& json, const LevelData& level) {
    json = nlohmann::ordered_json::object();
    json["Number"] = level.Number;
    json["Width"] = level.Width;
    json["Height"] = level.Height;
    // Some keys differ from the member names: Moves is StoredMoves, id is StoredId, and limitType
    // and limit are LimitKind and LimitAmount. LevelFromJson must spell them the same way, or a
    // written record no longer reads back.
    json["Moves"] = level.StoredMoves;
    json["id"] = level.StoredId;
    json["limitType"] = ToInt(level.LimitKind);
    json["limit"] = level.LimitAmount;
    json["Star1Score"] = level.Star1Score;
    json["Star2Score"] = level.Star2Score;
    json["Star3Score"] = level.Star3Score;
    json["IsCrusherAvailable"] = level.IsCrusherAvailable;
    json["IsBombAvailable"] = level.IsBombAvailable;
    json["IsSwapAvailable"] = level.IsSwapAvailable;
    json["IsColorBombAvailable"] = level.IsColorBombAvailable;
    json["EndGameAward"] = level.EndGameAward;
    // The library converts the vectors element by element and finds the tile and goal overloads
    // above through their argument types.
    json["Tiles"] = level.Tiles;
    json["Goals"] = level.Goals;
    // The reference points into the object's own storage, which can move when a key is added, so
    // add no key to json while colours is still in use.
    auto& colours = json["AvailableColors"] = nlohmann::ordered_json::array();
    for (ColorTileType colour : level.AvailableColors) {
        colours.push_back(ToInt(colour));
    }
}

// The return converts implicitly through the LevelData overload of to_json.
nlohmann::ordered_json LevelToJson(const LevelData& level) {
    return level;
}

// Reads as much as it can before giving up, so that one pass reports many faults. The level under
// construction may be partly filled, and leaves this function only when no error was added.
std::optional<LevelData> LevelFromJson(const nlohmann::json& json, ReadProblems& problems) {
    // The caller's list may already hold errors from elsewhere; only growth beyond this count
    // speaks against this record.
    const size_t errorsBefore = problems.Errors.size();
    LevelData level;
    JsonFieldReader reader(json, "", problems);
    if (!reader.IsObject()) {
        return std::nullopt;
    }

    reader.Int("Number", level.Number);
    const bool widthRead = reader.Int("Width", level.Width);
    const bool heightRead = reader.Int("Height", level.Height);
    reader.Int("Moves", level.StoredMoves);
    reader.Int("id", level.StoredId);
    reader.Enum("limitType", level.LimitKind);
    reader.Int("limit", level.LimitAmount);
    reader.Int("Star1Score", level.Star1Score);
    reader.Int("Star2Score", level.Star2Score);
    reader.Int("Star3Score", level.Star3Score);
    reader.Bool("IsCrusherAvailable", level.IsCrusherAvailable);
    reader.Bool("IsBombAvailable", level.IsBombAvailable);
    reader.Bool("IsSwapAvailable", level.IsSwapAvailable);
    reader.Bool("IsColorBombAvailable", level.IsColorBombAvailable);
    reader.Bool("EndGameAward", level.EndGameAward);

    CheckBoardSide("Width", level.Width, widthRead, problems);
    CheckBoardSide("Height", level.Height, heightRead, problems);
    // Only sides within range are multiplied, which keeps CellCount at 81 or less and clear of
    // overflow. A side that is missing or out of range has its own fault, so the number of tiles
    // is not compared with it.
    const bool sizeKnown = widthRead && heightRead && level.Width >= 1 &&
                           level.Width <= MaxBoardSide && level.Height >= 1 &&
                           level.Height <= MaxBoardSide;

    if (const nlohmann::json* tiles = reader.Array("Tiles")) {
        // On a wrong count the cells are not read: a 9 x 9 level with 80 tiles gives one fault
        // about the count and none about single cells. When the size is unknown the cells are read
        // all the same, to report their own faults.
        if (sizeKnown && static_cast<int64_t>(tiles->size()) != level.CellCount()) {
            problems.Errors.push_back(
                fmt::format("\"Tiles\" has {} cells, but Width x Height is {} x {} = {}",
                            tiles->size(), level.Width, level.Height, level.CellCount()));
        } else {
            level.Tiles.reserve(tiles->size());
            for (size_t i = 0; i < tiles->size(); ++i) {
                level.Tiles.push_back(ReadTile((*tiles)[i], i, problems));
            }
        }
    }
    if (const nlohmann::json* goals = reader.Array("Goals")) {
        level.Goals.reserve(goals->size());
        for (size_t i = 0; i < goals->size(); ++i) {
            level.Goals.push_back(ReadGoal((*goals)[i], i, problems));
        }
    }
    if (const nlohmann::json* colours = reader.Array("AvailableColors")) {
        for (size_t i = 0; i < colours->size(); ++i) {
            // Tries the entry without building a path string, which a good entry never needs.
            // Repeated colours are kept as they stand.
            if (const std::optional<int32_t> number = JsonFieldReader::IntIfFits((*colours)[i])) {
                if (const std::optional<ColorTileType> colour =
                        EnumFromInt<ColorTileType>(*number)) {
                    level.AvailableColors.push_back(*colour);
                    continue;
                }
            }
            // Only a faulty entry spells its path.
            const std::string path = fmt::format("AvailableColors[{}]", i);
            // Reads the entry a second time with its path and the problem list, so that the fault
            // can be recorded under its name. The enumeration is checked only when a number was
            // read.
            int32_t number = 0;
            ColorTileType colour = ColorTileType::Color1;
            if (JsonFieldReader::ReadInt((*colours)[i], path, number, problems) &&
                JsonFieldReader::ReadEnumValue(path, number, colour, problems)) {
                level.AvailableColors.push_back(colour);
            }
        }
    }

    // The checks of the record as a whole need every field read; a record with
    // faulty fields is reported by those faults first.
    if (problems.Errors.size() == errorsBefore) {
        CheckRecord(level, problems);
    }
    // Covers field faults as well as those CheckRecord has just added.
    if (problems.Errors.size() != errorsBefore) {
        return std::nullopt;
    }
    return level;
}

}  // namespace tb
