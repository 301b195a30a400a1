#include "play/TutorialCardPlacement.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tb {

CardPlace PlaceTutorialCard(const CardRoom& room, float cardHeight, float margin) {
    // Off the board a card is centred in the room; over board rows it keeps
    // to the side away from the cells it talks about, so that the rows next
    // to them stay in sight.
    enum class Align { Centre, Top, Bottom };
    struct Span {
        float top, bottom;
        Align align;
    };
    // Candidate spans in order of preference.
    std::vector<Span> spans = {{room.barBottom, room.boardTop, Align::Centre},
                               {room.boardBottom, room.stripTop, Align::Centre}};
    if (room.pointsAtStrip) {
        spans.push_back({room.barBottom, room.stripTop, Align::Top});
    } else if (room.marks) {
        const auto [marksTop, marksBottom] = *room.marks;
        spans.push_back({room.barBottom, marksTop, Align::Top});
        spans.push_back({marksBottom, room.stripTop, Align::Bottom});
        spans.push_back({marksBottom, room.screenBottom, Align::Bottom});
    } else {
        spans.push_back({room.barBottom, room.stripTop, Align::Top});
    }
    const auto scaleIn = [&](const Span& span) {
        return std::min(1.0f, (span.bottom - span.top - 2 * margin) / cardHeight);
    };
    // The first span the card fits in, at no less than the least scale;
    // else the roomiest one.
    const Span* chosen = nullptr;
    for (const Span& span : spans) {
        if (scaleIn(span) >= kCardMinScale) {
            chosen = &span;
            break;
        }
    }
    if (!chosen) {
        chosen = &*std::max_element(spans.begin(), spans.end(), [&](const Span& a, const Span& b) {
            return scaleIn(a) < scaleIn(b);
        });
    }
    // With no room to spare the card keeps its least scale and covers what it must.
    CardPlace place;
    place.scale = std::clamp(scaleIn(*chosen), kCardMinScale, 1.0f);
    const float height = cardHeight * place.scale;
    const float free = chosen->bottom - chosen->top - height;
    const float top = chosen->align == Align::Top ? chosen->top + std::min(margin, free / 2)
                      : chosen->align == Align::Bottom
                          ? chosen->bottom - height - std::min(margin, free / 2)
                          : chosen->top + free / 2;
    // Never over the top bar, nor off the screen.
    place.top = std::clamp(top, room.barBottom + margin,
                           std::max(room.barBottom + margin, room.screenBottom - margin - height));
    // Over board rows, the card's inner edge ends on a row's edge: the row it
    // would cut is covered whole (as long as that keeps within its span).
    if (room.rowPitch > 0 && chosen->align != Align::Centre) {
        const float rowEdge = [&] {
            const float edge = chosen->align == Align::Top ? place.top + height : place.top;
            const float rows = (edge - room.boardTop) / room.rowPitch;
            const float snapped =
                chosen->align == Align::Top ? std::ceil(rows - 0.01f) : std::floor(rows + 0.01f);
            return room.boardTop + snapped * room.rowPitch;
        }();
        const bool insideBoard = rowEdge > room.boardTop && rowEdge < room.boardBottom;
        if (insideBoard && chosen->align == Align::Top && rowEdge <= chosen->bottom) {
            place.top = rowEdge - height;
        } else if (insideBoard && chosen->align == Align::Bottom &&
                   rowEdge + height <= room.screenBottom && rowEdge >= chosen->top) {
            place.top = rowEdge;
        }
    }
    return place;
}

}  // namespace tb
