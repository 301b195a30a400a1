#pragma once

#include <string>
#include <string_view>

#include "model/Enums.h"
#include "platform/ecs/System.h"

namespace tb {

class Board;

// The level's limit: counts the moves of a move-limited level (one per
// frame in which a chain was released, however many MatchHappenedEvent that
// frame holds) and writes the limit banner for both kinds of level. The
// time limit itself is counted down by LevelCountdownSystem, from timeValue.
class UpdateRemainingMovesUiSystem : public ecs::System {
  public:
    explicit UpdateRemainingMovesUiSystem(Board& board);

    // Level start, restart and continue: `moves` left for a Move level, a
    // countdown of `timeCount` seconds for a Time level.
    void Initialize(int moves, float timeCount, LimitType limit);
    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;

    // Writes the amount into the banner, under the caption of the limit kind.
    void SetLimit(std::string_view amount) const;

    int NumRemainingMoves() const { return numRemainingMoves; }
    LimitType Limit() const { return limit; }
    // The time limit in seconds that the countdown starts from.
    float timeValue = 0.0f;

    // "01:30" for 90 s: whole minutes (wrapping at 60, as a clock's) and
    // seconds, two digits each.
    static std::string FormatTime(float seconds);

  private:
    Board& board;
    int numRemainingMoves = 0;
    LimitType limit = LimitType::Move;
};

}  // namespace tb
