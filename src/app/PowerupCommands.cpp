/*
 * Gives scripts two ways to set up a situation on the board: arming a powerup from the store and
 * turning a plain colour tile into a booster. Each command reads its whole line, then checks the
 * scene and the values, and throws a CommandError when something does not fit. Only after these
 * checks does it act through the game's own functions and run one frame.
 */
#include "PowerupCommands.h"

#include <algorithm>
#include <cctype>
#include <string>

#include <fmt/format.h>

#include "ScriptDriver.h"
#include "board/Board.h"
#include "board/LevelCreationSystem.h"
#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "platform/engine/Engine.h"
#include "play/GameScreen.h"
#include "play/PowerupSelection.h"
#include "progress/ProgressKeys.h"

namespace tb {

namespace {

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

void AddPowerupCommands(ScriptDriver& driver) {
    driver.AddCommand("arm-powerup", [&driver](CommandArgs& args) {
        const std::string name = args.Word("powerup (Crusher, Bomb, Swap or ColorBomb)");
        args.End();
        std::optional<PowerupType> type;
        // Walks the enum by number, so the values must run from 0 without gaps. Both sides are
        // lowered, which lets "bomb" and "BOMB" match Bomb; no match leaves the type empty.
        for (int i = 0; i < EnumCount<PowerupType>(); ++i) {
            const auto candidate = static_cast<PowerupType>(i);
            if (Lower(std::string(EnumName(candidate))) == Lower(name)) {
                type = candidate;
            }
        }
        if (!type) {
            throw CommandError(fmt::format(
                "arm-powerup: unknown powerup \"{}\" (Crusher, Bomb, Swap or ColorBomb)", name));
        }
        GameScreen* screen = GameScreen::InScene();
        if (!screen) {
            throw CommandError("arm-powerup: there is no game screen");
        }
        // A false result is taken to mean that no unit is in store, and the message names the
        // progress key that holds the count.
        if (!ArmPowerup(*type, &screen->Overlay())) {
            throw CommandError(fmt::format("arm-powerup: no {} in store ({} is 0)", name,
                                           ProgressKeys::PowerupUnits(*type)));
        }
        driver.RunFrames(1);
    });
    driver.AddCommand("add-booster", [&driver](CommandArgs& args) {
        const int column = args.Int("column");
        const int row = args.Int("row");
        const int kind = args.Int("booster kind (0 to 5)");
        args.End();
        tb::Board* board = BoardInPlay();
        if (!GameScreen::InScene() || !board || !board->HasBoard()) {
            throw CommandError("add-booster: there is no board");
        }
        // Must come before IndexOf below, whose result is used to index the board's arrays without
        // another check.
        if (!board->Contains(column, row)) {
            throw CommandError(
                fmt::format("add-booster: cell ({}, {}) is outside the {} x {} board", column, row,
                            board->Width, board->Height));
        }
        if (!IsValidEnum(static_cast<BoosterType>(kind))) {
            throw CommandError(fmt::format("add-booster: no booster kind {} (0 to 5)", kind));
        }
        // One index serves both TileEntities and TileGos, which hold the entity and the game
        // object of the same cell.
        const size_t i = static_cast<size_t>(board->IndexOf(column, row));
        ecs::World& world = ecs::World::App();
        // The order matters: the booster test is reached only for a cell known to have TileData. A
        // tile that already carries a booster is refused, so a booster is not put on top of
        // another.
        if (!world.Has<TileData>(board->TileEntities[i]) ||
            world.Has<BoosterData>(board->TileEntities[i])) {
            throw CommandError(fmt::format(
                "add-booster: cell ({}, {}) holds no colour tile without a booster", column, row));
        }
        TileUtils::AddBoosterToTile(board->TileGos[i], static_cast<BoosterType>(kind), world);
        driver.RunFrames(1);
    });
}

}  // namespace tb
