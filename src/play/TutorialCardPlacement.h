#pragma once

#include <optional>
#include <utility>

namespace tb {

// Where a tutorial card goes on the game screen, in reference pixels (y down).
// The card never covers the goals and moves (the top bar), nor the rows of
// the cells it talks about; it prefers free room off the board (above or below
// it), then board rows away from those cells, then the powerup strip below
// them. It shrinks (down to kMinScale) rather than overlap.
struct CardRoom {
    float barBottom = 0;    // the top bar's lower edge
    float boardTop = 0;     // the board's upper edge
    float boardBottom = 0;  // the board's lower edge
    float stripTop = 0;     // the powerup strip's upper edge
    float screenBottom = 0;
    // The span of rows with the cells the card talks about, top to bottom;
    // none for a card that shows no cells.
    std::optional<std::pair<float, float>> marks;
    // The card points at the powerup strip: it keeps clear of the strip.
    bool pointsAtStrip = false;
    // The board's row height: a card over board rows ends on the edge of a
    // row rather than across one (0: no rows to keep to).
    float rowPitch = 0;
};

struct CardPlace {
    float top = 0;    // the card's upper edge, at its scale
    float scale = 1;  // of the authored card size
};

inline constexpr float kCardMinScale = 0.72f;

CardPlace PlaceTutorialCard(const CardRoom& room, float cardHeight, float margin);

}  // namespace tb
