#pragma once

#include <cstdint>
#include <vector>

namespace tb {

// The part of the output a frame changes. The output keeps the pixels of
// the frame drawn last; each frame is a list of steps (a fill, a sprite, a
// label), each with a signature of what it draws and its bounds. Steps that
// drew the same in the last frame, in the same order, leave the same pixels;
// the others (moved, new, gone, recoloured) damage their bounds, old and new.
// Redrawing every step that reaches into the damage, clipped to it, gives
// the pixels of drawing the whole frame, provided that each step cut by the
// clip draws clip-exactly: unscaled copies and fills do; a stretched copy
// samples its source differently when cut, so the damage grows to hold such
// a step whole.
class FrameDamage {
  public:
    // Whole output pixels, x0 <= x < x1, y0 <= y < y1.
    struct Area {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        long long Pixels() const {
            return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0);
        }
        bool Meets(const Area& other) const {
            return !Empty() && !other.Empty() && x0 < other.x1 && other.x0 < x1 && y0 < other.y1 &&
                   other.y0 < y1;
        }
        bool Holds(const Area& other) const {
            return other.Empty() ||
                   (x0 <= other.x0 && y0 <= other.y0 && other.x1 <= x1 && other.y1 <= y1);
        }
        void Add(const Area& other);
    };
    struct Step {
        std::uint64_t signature = 0;
        Area bounds;
        // Every draw of the step copies unscaled or fills, as far as known.
        bool exact = false;
        // It may draw otherwise with the same signature: a sprite drawn from
        // a texture of another size until its own is rasterised, a panel
        // drawn in pieces until it is composed.
        bool settling = false;
    };
    // What the next frame redraws: nothing but `area` (`whole` false), or
    // everything; `exact` and `settling` for each step of the frame, as
    // known from the frame before.
    struct Plan {
        bool whole = true;
        Area area;
        std::vector<char> exact, settling;
        // The step of the frame before each step matched (-1: none).
        std::vector<int> from;
    };

    // The output holds the frame of `steps` drawn from `first` on (the steps
    // before lie under an opaque cover).
    void Drawn(std::vector<Step> steps, int first);
    // The output's pixels are lost: the next frame is drawn whole.
    void Forget() { valid_ = false; }
    // What a frame of `steps` (their `exact` and `settling` ignored), drawn from `first` on,
    // must redraw in an output of width x height; whole when the damage
    // would cover more than `largestShare` of the output.
    Plan Find(const std::vector<Step>& steps, int first, int width, int height,
              double largestShare) const;

    // `area` grown to hold whole every stretched step (not `exact`) of
    // `steps` from `first` on that it cuts, within the output.
    static Area HoldingStretched(Area area, const std::vector<Step>& steps,
                                 const std::vector<char>& exact, int first, int width, int height);

  private:
    std::vector<Step> drawn_;
    int first_ = 0;
    bool valid_ = false;
};

}  // namespace tb
