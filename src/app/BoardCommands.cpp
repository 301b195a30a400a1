/*
 * Lets a script play and inspect the board. Commands turn cells into screen points and queue
 * pointer events there, running a frame after each one, while the dump functions return the state
 * of the board and the game as JSON. When there is no board, a command that needs one throws
 * CommandError, whereas a dump gives null. ApplyBoardOptions stands apart: it is called before the
 * engine runs, to set the level content and arrange the start level.
 */
#include "BoardCommands.h"

#include <cmath>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "AppOptions.h"
#include "ScriptDriver.h"
#include "board/BoardSystems.h"
#include "board/CellTokens.h"
#include "board/LevelCountdownSystem.h"
#include "board/LevelCreationSystem.h"
#include "board/PlayerInputSystem.h"
#include "board/TilePools.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "model/FileUtils.h"
#include "model/GameConfigurationFile.h"
#include "model/GameplayConstants.h"
#include "model/SceneIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "play/GameConfigurationInUse.h"
#include "play/GameScreen.h"
#include "play/StartLevel.h"

namespace tb {

namespace {

// Both tests matter: DumpGame dereferences the session on the strength of this check alone.
bool InGameScene() {
    return Scenes::ActiveIndex() == SceneIndex::Game && SessionInScene() != nullptr;
}

// Columns and rows count from 0, so on a board 7 wide column 6 is the last and 7 is refused. The
// range check has to come before IndexOf, whose result indexes TilePositions directly.
Vec2 CellOnScreen(const std::string& command, int column, int row) {
    const tb::Board* board = BoardInPlay();
    if (!InGameScene() || !board || !board->HasBoard()) {
        throw CommandError(fmt::format("{}: there is no board", command));
    }
    if (column < 0 || column >= board->Width || row < 0 || row >= board->Height) {
        throw CommandError(fmt::format("{}: cell ({}, {}) is outside the {} x {} board", command,
                                       column, row, board->Width, board->Height));
    }
    Camera* camera = Camera::Main();
    if (!camera) {
        throw CommandError(fmt::format("{}: the game scene has no camera", command));
    }
    return camera->WorldToScreen(
        board->TilePositions[static_cast<size_t>(board->IndexOf(column, row))]);
}

}  // namespace

void ApplyBoardOptions(const AppOptions& options) {
    if (!options.levelsDir.empty()) {
        FileUtils::SetLevelsDirectory(options.levelsDir);
    }
    // This runs without --game-config too, passing an empty path on to the loader.
    SetGameConfiguration(LoadGameConfigurationOrFallback(options.gameConfig));
    if (options.level) {
        // The first scene becomes active before the level is asked for, so
        // the level is not queued behind the start scene's load.
        const int level = *options.level;
        // The listener needs its own id to remove itself, but the id is known only once
        // AddActiveSceneChangedListener has returned. The shared int is filled in then, and the
        // lambda reads it through its copy of the pointer. Without the removal, each later scene
        // change would start the level again.
        auto id = std::make_shared<int>(0);
        *id = Scenes::AddActiveSceneChangedListener([level, id](int, int) {
            Scenes::RemoveActiveSceneChangedListener(*id);
            StartLevel(level);
        });
    }
}

nlohmann::ordered_json DumpBoard() {
    const tb::Board* board = BoardInPlay();
    if (!InGameScene() || !board || !board->HasBoard()) {
        return nullptr;
    }
    // The braces become a JSON object because each inner pair starts with a string.
    return {{"width", board->Width}, {"height", board->Height}, {"cells", CellTokens(*board)}};
}

// Outside the game scene the result is null. Inside it the same keys are written whatever is
// missing: an absent system, tile pool or level record shows as 0, false or an empty array, so a
// reader need not test for keys.
nlohmann::ordered_json DumpGame() {
    if (!InGameScene()) {
        return nullptr;
    }
    const LevelSession& session = *SessionInScene();
    nlohmann::ordered_json game;
    game["level"] = session.ShownLevelNumber();
    game["levelText"] = fmt::format("LEVEL {}", session.ShownLevelNumber());
    game["limitType"] = session.LevelData() ? ToInt(session.LevelData()->LimitKind) : 0;
    const auto* moves = Engine::Instance().Systems().Get<UpdateRemainingMovesUiSystem>();
    const auto* countdown = Engine::Instance().Systems().Get<LevelCountdownSystem>();
    // A level is limited either by time or by moves, and the value that does not apply is written
    // as 0. Without level data `timed` is false, so the moves are the ones reported.
    const bool timed = session.LevelData() && session.LevelData()->LimitKind == LimitType::Time;
    game["movesLeft"] = moves && !timed ? moves->NumRemainingMoves() : 0;
    game["timeLeft"] = countdown && timed ? countdown->TimeLeft() : 0.0f;
    game["score"] = session.State().Score;
    nlohmann::ordered_json goals = nlohmann::ordered_json::array();
    for (size_t i = 0; i < session.Goals().Count(); ++i) {
        const LevelGoal& goal = session.Goals().Goal(i);
        goals.push_back({{"type", ToInt(goal.Type())},
                         {"remaining", goal.Amount()},
                         {"completed", goal.IsCompleted()}});
    }
    game["goals"] = std::move(goals);
    nlohmann::ordered_json order = nlohmann::ordered_json::array();
    if (const TilePools* pools = SceneGraph::Current().FindObjectOfType<TilePools>()) {
        for (const ColorTileType colour : pools->ColorOrder()) {
            order.push_back(ToInt(colour));
        }
    }
    game["colorOrder"] = std::move(order);
    const PlayerInputSystem* input = Engine::Instance().Systems().Get<PlayerInputSystem>();
    game["inputLocked"] = input ? input->inputLocked : false;
    game["won"] = session.Won();
    game["lost"] = session.Lost();
    game["endGameSequence"] = session.IsPlayingEndGameSequence();
    game["outOfTime"] = session.IsOutOfTime();
    game["powerupSelected"] = session.IsPowerupArmed();
    return game;
}

void AddBoardCommands(ScriptDriver& driver) {
    driver.AddCommand("start-level", [&driver](CommandArgs& args) {
        const int number = args.Int("level number");
        args.End();
        if (number < 1) {
            throw CommandError("start-level: the level number must be 1 or more");
        }
        // Start-up is completed before the level is asked for, and one frame then runs before the
        // next command.
        driver.FinishStartUp();
        StartLevel(number);
        driver.RunFrames(1);
    });
    driver.AddCommand("cell", [&driver](CommandArgs& args) {
        const std::string kind = args.Word("down, move or up");
        const int column = args.Int("column");
        const int row = args.Int("row");
        args.End();
        // The word is checked before the cell, so a wrong one is reported even when there is no
        // board.
        if (kind != "down" && kind != "move" && kind != "up") {
            throw CommandError(fmt::format("cell: expected down, move or up, got \"{}\"", kind));
        }
        const Vec2 at = CellOnScreen("cell", column, row);
        // One event per command: a script builds a gesture from several of them, such as down,
        // move and up, and can run other commands in between.
        driver.QueuePointer(kind, at);
        driver.RunFrames(1);
    });
    driver.AddCommand("chain", [&driver](CommandArgs& args) {
        // The numbers are read in pairs. `chain 0 0 1 0 1 1` gives three cells, played as down at
        // (0, 0), moves to (1, 0) and (1, 1), and up at (1, 1), which takes four frames.
        std::vector<std::pair<int, int>> cells;
        while (!args.Empty()) {
            const int column = args.Int("column");
            const int row = args.Int("row");
            cells.emplace_back(column, row);
        }
        if (cells.empty()) {
            throw CommandError("chain: missing cells (column row ...)");
        }
        // Every cell is converted before the first event is queued, so a cell outside the board
        // fails the command without leaving the pointer pressed halfway through a chain.
        std::vector<Vec2> points;
        points.reserve(cells.size());
        for (const auto& [column, row] : cells) {
            points.push_back(CellOnScreen("chain", column, row));
        }
        driver.QueuePointer("down", points.front());
        driver.RunFrames(1);
        for (size_t i = 1; i < points.size(); ++i) {
            driver.QueuePointer("move", points[i]);
            driver.RunFrames(1);
        }
        // The release is at the last cell reached. With a single cell no move is sent, and the
        // chain amounts to a tap.
        driver.QueuePointer("up", points.back());
        driver.RunFrames(1);
    });
    // Where a player would press: the centre of a UI object (locate NAME) or
    // of a board cell (locate cell C R), in the window's own units, for tests
    // that drive a real window with real input.
    driver.AddCommand("locate", [&driver](CommandArgs& args) {
        std::string name;
        Vec2 at;
        const std::string first = args.Word("object name, or cell C R");
        // The word `cell` with nothing after it is taken as an object name.
        if (first == "cell" && !args.Empty()) {
            const int column = args.Int("column");
            const int row = args.Int("row");
            args.End();
            name = fmt::format("cell {} {}", column, row);
            at = CellOnScreen("locate", column, row);
        } else {
            name = first;
            // Object names may contain spaces: the first word was already taken off, so the rest
            // is joined back on with one space.
            if (!args.Empty()) {
                name += " " + args.Rest("object name");
            }
            std::optional<Vec2> centre = driver.Locate(name);
            if (!centre) {
                throw CommandError(fmt::format("locate: no active UI object named \"{}\"", name));
            }
            at = *centre;
        }
        // Both branches leave a point in the backend's reference units, the same kind that is
        // queued for pointer events; only the output is converted to window units and rounded to
        // whole numbers.
        const Vec2 window = driver.GetEngine().Device().ReferenceToWindow(at);
        driver.Out().Write(
            {{"locate",
              {{"name", name}, {"x", std::lround(window.x)}, {"y", std::lround(window.y)}}}});
    });
    driver.AddCommand("tap", [&driver](CommandArgs& args) {
        const int column = args.Int("column");
        const int row = args.Int("row");
        args.End();
        const Vec2 at = CellOnScreen("tap", column, row);
        // Press and release are queued at the same point with a frame between them, so the game
        // gets a frame with the pointer down before it goes up.
        driver.QueuePointer("down", at);
        driver.RunFrames(1);
        driver.QueuePointer("up", at);
        driver.RunFrames(1);
    });
    driver.SetDumpPart("board", [] { return DumpBoard(); });
    driver.SetDumpPart("game", [] { return DumpGame(); });
}

}  // namespace tb
