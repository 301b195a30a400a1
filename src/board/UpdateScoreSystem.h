#pragma once

#include "model/IRestartable.h"
#include "platform/ecs/System.h"

namespace tb {

class Board;

// The level's score: every destroyed colour tile (boosters included) is
// worth the configuration's DefaultTileScore; slots, blockers and
// collectibles give nothing. Consumes the TileDestroyedEvent that the tile
// goal tracker has read, keeps the total in the session's GameState and
// shows it on the score widget once per frame that gained points.
class UpdateScoreSystem : public ecs::System, public IRestartable {
  public:
    explicit UpdateScoreSystem(Board& board);

    // Level start: score 0, shown.
    void Initialize();
    // Restart: score 0, the GameState and the score widget start over.
    void OnGameRestarted() override;

    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;

    int Score() const { return score; }

  private:
    Board& board;
    int score = 0;
};

}  // namespace tb
