#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

#include "LevelRunner.h"
#include "board/LevelCreationSystem.h"
#include "board/PlayerInputSystem.h"
#include "model/FileUtils.h"
#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/render/Camera.h"
#include "play/GameScene.h"
#include "play/GameScreen.h"
#include "play/LevelSession.h"
#include "play/StartLevel.h"
#include "progress/PlayerProgress.h"
#include "shell/Popup.h"
#include "support/HeadlessEngine.h"

namespace tb::levelbot {
namespace {

// The board as text: per cell its piece, colour, booster and slot; then the
// goals still open with what is left of them.
std::string Picture(const BoardView& view) {
    std::string text;
    for (const CellView& cell : view.Cells) {
        text += fmt::format("{}{}{}{} ", static_cast<int>(cell.Kind), static_cast<int>(cell.Colour),
                            cell.HasBooster ? "*" : "", static_cast<int>(cell.Slot));
    }
    for (const GoalView& goal : view.Goals) {
        text += fmt::format("| {} {}", static_cast<int>(goal.Type), goal.Remaining);
    }
    return text;
}

// The bot plays a shipped level; the game, started the way the level map
// starts it and seeded alike, is then given the bot's chains through the
// pointer. Both must show the same board before every chain and end with the
// same score and outcome.
TEST(LevelBotAgreesWithGame, SameChainsGiveTheSameBoardsScoreAndOutcome) {
    for (const int number : {4, 9}) {
        SCOPED_TRACE(number);
        constexpr std::uint64_t kSeed = 4242;
        const auto level = FileUtils::LoadLevel(number);
        ASSERT_TRUE(level);
        std::vector<Chain> chains;
        std::vector<std::string> boards;
        PlayResult bot;
        {
            LevelRunner runner;
            bot = runner.Play(*level, PolicyKind::Fair, kSeed,
                              [&](const BoardView& view, const Chain& chain) {
                                  chains.push_back(chain);
                                  boards.push_back(Picture(view));
                              });
        }
        ASSERT_FALSE(chains.empty());

        test::HeadlessEngine engine(60);
        Scenes::Register(3, "Game", [] { BuildGameScene(); });
        // A player who owns a powerup gets no free one, whose notice would
        // open in the middle of a chain.
        PlayerProgress::AddPowerupUnits(PowerupType::Crusher, 1);
        Random::SetRootSeed(kSeed);
        StartLevel(number);
        auto& systems = Engine::Instance().Systems();
        auto atRest = [&] {
            const Board& board = systems.Get<LevelCreationSystem>()->GetBoard();
            const PlayerInputSystem& input = *systems.Get<PlayerInputSystem>();
            return board.HasBoard() && !input.inputLocked && !input.IsBoosterExploding() &&
                   !board.IsShuffling() && !board.IsSettleDue() && board.RunningFallCycles() == 0 &&
                   !board.IsBoosterSequenceRunning();
        };
        for (std::size_t k = 0; k < chains.size(); ++k) {
            SCOPED_TRACE(k);
            for (int frame = 0; frame < 600 && !(atRest() && GameScreen::InScene() &&
                                                 !GameScreen::InScene()->TopPopup());
                 ++frame) {
                // The start's popups (the goals, a free powerup's notice) are
                // dismissed as a player would.
                while (GameScreen::InScene() && GameScreen::InScene()->TopPopup()) {
                    GameScreen::InScene()->CloseCurrentPopup();
                }
                engine.Frames(1);
            }
            engine.Frames(1);
            const Board& board = systems.Get<LevelCreationSystem>()->GetBoard();
            ASSERT_EQ(Picture(BoardView::Of(board, GameScreen::InScene()->Session().Goals())),
                      boards[k]);
            auto screenOf = [&](int index) {
                return Camera::Main()->WorldToScreen(
                    board.TilePositions[static_cast<std::size_t>(index)]);
            };
            Pointer::Queue({PointerEvent::Kind::Down, screenOf(chains[k].front())});
            engine.Frames(1);
            for (std::size_t c = 1; c < chains[k].size(); ++c) {
                Pointer::Queue({PointerEvent::Kind::Move, screenOf(chains[k][c])});
                engine.Frames(1);
            }
            Pointer::Queue({PointerEvent::Kind::Up, screenOf(chains[k].back())});
            engine.Frames(1);
        }
        // The end: the award (when the level is won with moves left), then the popup.
        engine.Frames(60 * 20);
        ASSERT_NE(GameScreen::InScene(), nullptr);
        EXPECT_EQ(GameScreen::InScene()->Session().State().Score, bot.Score);
        const Popup* top = GameScreen::InScene()->TopPopup();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->gameObject().name().find("Win") != std::string::npos, bot.Won)
            << top->gameObject().name();
    }
}

}  // namespace
}  // namespace tb::levelbot
