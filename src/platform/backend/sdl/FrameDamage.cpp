/*
 * Works out which rectangle of the output differs between the frame drawn last and the next one.
 * Drawn records the steps that were drawn; Find matches a new list against them by signature,
 * gathers the bounds of whatever does not match, and has HoldingStretched widen the result. Find
 * changes nothing, so Drawn must follow each drawn frame, and Forget any loss of pixels, for the
 * next comparison to hold.
 */
#include "platform/backend/sdl/FrameDamage.h"

#include <algorithm>
#include <utility>

namespace tb {
namespace {
// How far ahead in the old frame a step is looked for: steps that appear or
// go shift the ones after them.
constexpr size_t kLookAhead = 64;
}  // namespace

void FrameDamage::Area::Add(const Area& other) {
    // An empty area is skipped, or its zero corners would pull the union to the origin. Otherwise
    // the result is the box around both: (10,10)-(20,20) and (30,0)-(40,5) give (10,0)-(40,20).
    if (other.Empty()) {
        return;
    }
    if (Empty()) {
        *this = other;
        return;
    }
    x0 = std::min(x0, other.x0);
    y0 = std::min(y0, other.y0);
    x1 = std::max(x1, other.x1);
    y1 = std::max(y1, other.y1);
}

void FrameDamage::Drawn(std::vector<Step> steps, int first) {
    drawn_ = std::move(steps);
    first_ = first;
    valid_ = true;
}

FrameDamage::Plan FrameDamage::Find(const std::vector<Step>& steps, int first, int width,
                                    int height, double largestShare) const {
    Plan plan;
    plan.exact.assign(steps.size(), 0);
    plan.settling.assign(steps.size(), 0);
    plan.from.assign(steps.size(), -1);
    const Area output{0, 0, width, height};
    // The plan starts out as a whole redraw, so returning it early is the fallback when there is
    // nothing comparable.
    if (!valid_ || first != first_ || first < 0 || static_cast<size_t>(first) > steps.size() ||
        static_cast<size_t>(first_) > drawn_.size()) {
        return plan;
    }
    // The steps of both frames matched in order by what they draw; what is
    // left unmatched on either side is damage.
    Area damage;
    size_t old = static_cast<size_t>(first_);
    for (size_t i = static_cast<size_t>(first); i < steps.size(); ++i) {
        const size_t end = std::min(drawn_.size(), old + kLookAhead);
        size_t match = end;
        // The first match wins and matching never goes back. With old steps A B C and new steps A
        // C, C matches index 2, B's bounds become damage and the search goes on from 3.
        for (size_t k = old; k < end; ++k) {
            if (drawn_[k].signature == steps[i].signature) {
                match = k;
                break;
            }
        }
        if (match == end) {
            damage.Add(steps[i].bounds);
            continue;
        }
        for (size_t k = old; k < match; ++k) {
            damage.Add(drawn_[k].bounds);
        }
        old = match + 1;
        const Step& before = drawn_[match];
        // One that was settling may draw otherwise now.
        if (before.settling) {
            damage.Add(before.bounds);
            damage.Add(steps[i].bounds);
        }
        plan.exact[i] = before.exact ? 1 : 0;
        plan.settling[i] = before.settling ? 1 : 0;
        plan.from[i] = static_cast<int>(match);
    }
    for (size_t k = old; k < drawn_.size(); ++k) {
        damage.Add(drawn_[k].bounds);
    }
    // Steps without a match still have exact at 0, so they are treated as stretched.
    damage = HoldingStretched(damage, steps, plan.exact, first, width, height);
    // The plan stays whole here, but its exact, settling and from lists are already filled in and
    // usable.
    if (static_cast<double>(damage.Pixels()) > largestShare * output.Pixels()) {
        return plan;
    }
    plan.whole = false;
    plan.area = damage.Empty() ? Area{} : damage;
    return plan;
}

FrameDamage::Area FrameDamage::HoldingStretched(Area area, const std::vector<Step>& steps,
                                                const std::vector<char>& exact, int first,
                                                int width, int height) {
    const auto within = [width, height](const Area& box) {
        return Area{std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, width),
                    std::min(box.y1, height)};
    };
    area = within(area);
    // Growing for one step can cut into another already passed, so the passes repeat until one
    // changes nothing. This ends because each growth takes in a step that was not held before.
    for (bool grown = true; grown && !area.Empty();) {
        grown = false;
        for (size_t i = static_cast<size_t>(std::max(first, 0)); i < steps.size(); ++i) {
            // Clipped to the output, or a step reaching past its edge would push the area outside.
            const Area bounds = within(steps[i].bounds);
            const bool stretched = i >= exact.size() || !exact[i];
            if (stretched && area.Meets(bounds) && !area.Holds(bounds)) {
                area.Add(bounds);
                grown = true;
            }
        }
    }
    return area;
}

}  // namespace tb
