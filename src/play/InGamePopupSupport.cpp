/*
 * Gives popups null-tolerant access to the board's input lock and to the interstitial step. Each
 * helper looks its systems up at the time of the call and keeps nothing between calls.
 */
#include "play/InGamePopupSupport.h"

#include "board/Board.h"
#include "board/BoardSystems.h"
#include "board/LevelCreationSystem.h"
#include "board/PlayerInputSystem.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "play/GameScreen.h"
#include "services/AdManager.h"
#include "services/GlobalVariables.h"
#include "shell/BackSteps.h"

namespace tb {
GameScreen* AsGameScreen(BaseScreen* screen) {
    return dynamic_cast<GameScreen*>(screen);
}

void LockBoardInput() {
    if (auto* input = BoardSystem<PlayerInputSystem>()) {
        input->LockInput();
    }
}

void UnlockBoardInputWhenSettled() {
    auto* input = BoardSystem<PlayerInputSystem>();
    if (!input) {
        return;
    }
    // An armed powerup holds the chain input until it has acted.
    if (const LevelSession* session = SessionInScene(); session && session->IsPowerupArmed()) {
        return;
    }
    // With no level creation system there is no board to wait for, and the input is unlocked
    // directly.
    if (const auto* creation = BoardSystem<LevelCreationSystem>()) {
        const Board& board = creation->GetBoard();
        // Any one of these means pieces are still moving or about to, so the lock stays.
        if (board.RunningFallCycles() > 0 || board.IsSettleDue() ||
            board.IsBoosterSequenceRunning() || input->IsBoosterExploding() ||
            input->IsBoosterChainResolving()) {
            return;
        }
    }
    input->UnlockInput();
}

void ShowInterstitialThenBackStep() {
    using AdPackage::AdManager;
    using AdPackage::GlobalVariables;
    if (AdManager::Instance) {
        AdManager::Instance->ShowInterstitial();
        return;
    }
    if (GlobalVariables::isBackButtonClicked) {
        // Cleared before the step runs, so one press of the button leads to one back step here.
        GlobalVariables::isBackButtonClicked = false;
        BackSteps::Run(Scenes::ActiveIndex());
    }
}

}  // namespace tb
