/*
 * Takes a snapshot of a live board and its goals as plain values. One pass over the cells sorts
 * each entity into a single kind by the components it carries and reads the slot under it
 * separately; a second pass gathers the goals not yet completed. Later changes on the board do not
 * reach the snapshot, so it has to be taken again after a move.
 */
#include "BoardView.h"

#include "board/Board.h"
#include "board/LevelGoals.h"
#include "board/PieceBehaviours.h"
#include "model/BoardComponents.h"
#include "platform/core/GameObject.h"
#include "platform/ecs/World.h"

namespace tb::levelbot {

BoardView BoardView::Of(const Board& board, const LevelGoals& goals) {
    const ecs::World& world = ecs::World::App();
    BoardView view;
    view.Width = board.Width;
    view.Height = board.Height;
    view.Cells.resize(static_cast<std::size_t>(board.CellCount()));
    for (int i = 0; i < board.CellCount(); ++i) {
        CellView& cell = view.Cells[static_cast<std::size_t>(i)];
        const ecs::Entity entity = board.EntityAt(i);
        // A cell with no living entity keeps the kind None, but its slot is still read below.
        if (!entity.IsNull() && world.IsAlive(entity)) {
            // The first match wins, so an entity with several of these components takes the
            // earliest kind in this chain.
            if (world.Has<HoleSlotData>(entity)) {
                cell.Kind = CellView::Piece::Hole;
            } else if (const auto* tile = world.TryGet<TileData>(entity)) {
                cell.Kind = CellView::Piece::Colour;
                cell.Colour = tile->Type;
                cell.HasBooster = world.Has<BoosterData>(entity);
            } else if (const auto* blocker = world.TryGet<BlockerData>(entity)) {
                cell.Kind = CellView::Piece::Blocker;
                cell.Blocker = blocker->Type;
            } else if (const auto* item = world.TryGet<CollectibleData>(entity)) {
                cell.Kind = CellView::Piece::Collectible;
                cell.Collectible = item->Type;
            }
        }
        // A cell beyond the end of Slots, or with an empty entry there, keeps the default Normal.
        if (static_cast<std::size_t>(i) < board.Slots.size() && board.Slots[i]) {
            if (const Slot* slot = board.Slots[static_cast<std::size_t>(i)]->GetComponent<Slot>()) {
                cell.Slot = slot->Type;
            }
        }
    }
    for (std::size_t g = 0; g < goals.Count(); ++g) {
        const LevelGoal& goal = goals.Goal(g);
        if (goal.IsCompleted()) {
            // Skipping shifts positions: if goal 0 is done, goal 1 becomes the first entry in
            // Goals.
            continue;
        }
        GoalView open;
        open.Type = goal.Type();
        open.Colour = goals.CountedColour(g);
        open.Slot = goal.Data().SlotType;
        open.Blocker = goal.Data().BlockerType;
        open.Collectible = goal.Data().CollectibleType;
        open.Remaining = goal.Amount();
        view.Goals.push_back(open);
    }
    return view;
}

}  // namespace tb::levelbot
