/*
 * Turns plays into text rows and back, condenses the plays of one level and policy into averages,
 * and renders those averages as a CSV table and an SVG chart. Worker processes print their plays
 * with FormatPlayRow and the parent reads them with ParsePlayRow, so both must agree on the order
 * of the fields. Summarise makes one LevelFigures from a group of plays, and ReportCsv and
 * ReportSvg take a list of these. The functions share no state and write no files; the caller gets
 * strings.
 */
#include "Report.h"

#include <algorithm>
#include <sstream>

#include <fmt/format.h>

namespace tb::levelbot {

// Fields are split by single spaces and flags become 1 or 0, so stream extraction can read the row
// back; this needs a policy name without spaces. Seconds are rounded to two decimals: 1.239 comes
// back as 1.24.
std::string FormatPlayRow(const PlayRow& row) {
    const PlayResult& r = row.Result;
    return fmt::format("play {} {} {} {} {} {} {} {} {} {} {} {} {:.2f}", row.Level,
                       PolicyName(row.Policy), row.Run, r.Won ? 1 : 0, r.Stuck ? 1 : 0,
                       r.TimedOut ? 1 : 0, r.MovesUsed, r.MovesLeft, r.Score, r.Stars, r.Shuffles,
                       r.RefusedChains, r.SecondsUsed);
}

bool ParsePlayRow(const std::string& line, PlayRow& row) {
    std::istringstream in(line);
    std::string tag;
    std::string policy;
    int won = 0, stuck = 0, timedOut = 0;
    PlayResult& r = row.Result;
    in >> tag >> row.Level >> policy >> row.Run >> won >> stuck >> timedOut >> r.MovesUsed >>
        r.MovesLeft >> r.Score >> r.Stars >> r.Shuffles >> r.RefusedChains >> r.SecondsUsed;
    // A failed extraction leaves the stream failed, so one test covers all the fields: "done 3"
    // stops at the missing policy. Fields read before the failure are already stored, so row is
    // only meaningful after true.
    if (!in || tag != "play") {
        return false;
    }
    // Any word other than "fair" reads as Random; it does not make the row fail.
    row.Policy = policy == "fair" ? PolicyKind::Fair : PolicyKind::Random;
    r.Won = won != 0;
    r.Stuck = stuck != 0;
    r.TimedOut = timedOut != 0;
    return true;
}

// Score and shuffles are averaged over all plays, but moves left, stars and the three-star share
// over the wins alone. With 50 plays and 20 wins, WinRate is 0.4 and the stars are divided by 20.
LevelFigures Summarise(int level, PolicyKind policy, const std::vector<PlayResult>& plays) {
    LevelFigures f;
    f.Level = level;
    f.Policy = policy;
    f.Plays = static_cast<int>(plays.size());
    // Without plays the figures stay zero, which avoids dividing by zero below.
    if (plays.empty()) {
        return f;
    }
    std::vector<int> winMoves;
    double movesLeft = 0, score = 0, stars = 0, shuffles = 0;
    int threeStars = 0;
    for (const PlayResult& p : plays) {
        score += p.Score;
        shuffles += p.Shuffles;
        f.Faults += p.TimedOut ? 1 : 0;
        f.RefusedChains += p.RefusedChains;
        if (p.Won) {
            winMoves.push_back(p.MovesUsed);
            movesLeft += p.MovesLeft;
            stars += p.Stars;
            threeStars += p.Stars == 3 ? 1 : 0;
        }
    }
    const double n = static_cast<double>(plays.size());
    f.WinRate = static_cast<double>(winMoves.size()) / n;
    f.MeanScore = score / n;
    f.ShufflesPerGame = shuffles / n;
    if (!winMoves.empty()) {
        const double wins = static_cast<double>(winMoves.size());
        f.MeanMovesLeftOnWin = movesLeft / wins;
        f.MeanStarsOnWin = stars / wins;
        f.ThreeStarShare = threeStars / wins;
        std::sort(winMoves.begin(), winMoves.end());
        // Rounds a twentieth of the wins up, so at least one win counts: 20 wins give 1, 21 give
        // 2, 50 give 3. The ascending sort above puts the wins with the fewest moves first.
        const std::size_t best = std::max<std::size_t>(1, (winMoves.size() + 19) / 20);
        double sum = 0;
        for (std::size_t i = 0; i < best; ++i) {
            sum += winMoves[i];
        }
        f.BestFivePercentMoves = sum / static_cast<double>(best);
    }
    return f;
}

std::string ReportCsv(const std::vector<LevelFigures>& figures,
                      const std::map<int, std::string>& firstMechanics) {
    std::string out =
        "level,policy,plays,win_rate,mean_moves_left_on_win,best_5pct_win_moves,mean_score,"
        "mean_stars_on_win,three_star_share_of_wins,shuffles_per_game,first_mechanic\n";
    for (const LevelFigures& f : figures) {
        // A level without a new mechanic gets an empty last column; otherwise the rows of both
        // policies repeat the same text.
        const auto found = firstMechanics.find(f.Level);
        out += fmt::format("{},{},{},{:.2f},{:.1f},{:.1f},{:.0f},{:.2f},{:.2f},{:.2f},{}\n",
                           f.Level, PolicyName(f.Policy), f.Plays, f.WinRate, f.MeanMovesLeftOnWin,
                           f.BestFivePercentMoves, f.MeanScore, f.MeanStarsOnWin, f.ThreeStarShare,
                           f.ShufflesPerGame, found == firstMechanics.end() ? "" : found->second);
    }
    return out;
}

std::string ReportSvg(const std::vector<LevelFigures>& figures,
                      const std::map<int, std::string>& firstMechanics) {
    // Starting at 1 keeps the plot at least one step wide when there are no figures.
    int last = 1;
    for (const LevelFigures& f : figures) {
        last = std::max(last, f.Level);
    }
    // The legend of the mechanics under the plot, in lines that fit its width.
    constexpr double kLeft = 60, kTop = 70, kPlotHeight = 300, kStep = 5, kLegendLine = 16;
    const double plotWidth = kStep * last;
    // Estimates about 6.2 pixels per character: 250 levels make a plot 1250 wide and legend lines
    // of 201 characters.
    const std::size_t lineChars = static_cast<std::size_t>(plotWidth / 6.2);
    std::vector<std::string> legend(1);
    for (const auto& [level, names] : firstMechanics) {
        const std::string item = fmt::format("{}: {}", level, names);
        // The 3 is the gap between two items. An item longer than a whole line still goes on an
        // empty one, so no blank line is left before it.
        if (!legend.back().empty() && legend.back().size() + item.size() + 3 > lineChars) {
            legend.emplace_back();
        }
        legend.back() += legend.back().empty() ? item : "   " + item;
    }
    const double width = kLeft + plotWidth + 30;
    const double legendTop = kTop + kPlotHeight + 62;
    const double height = legendTop + kLegendLine * static_cast<double>(legend.size()) + 16;
    // Centres a level in its step: level 1 lies at 62.5, level 10 at 107.5.
    auto x = [&](int level) { return kLeft + kStep * (level - 0.5); };
    // SVG y grows downwards, so a rate of 1 maps to 70, the top of the plot, and 0 to 370.
    auto y = [&](double rate) { return kTop + kPlotHeight * (1.0 - rate); };
    std::string svg = fmt::format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0:.0f}\" height=\"{1:.0f}\" "
        "viewBox=\"0 0 {0:.0f} {1:.0f}\" font-family=\"sans-serif\" font-size=\"11\">\n"
        "<rect width=\"100%\" height=\"100%\" fill=\"#fffdf7\"/>\n"
        "<text x=\"{2}\" y=\"24\" font-size=\"16\" font-weight=\"bold\">Win rate per level: "
        "fair policy (red, hard levels dotted) and random policy (grey)</text>\n"
        "<text x=\"{2}\" y=\"42\" fill=\"#555\">Shaded: the fair policy's targets, ordinary "
        "levels 40-85 % (green), hard levels 15-35 % (orange). Ticks on top: a mechanic's "
        "first level (listed below).</text>\n",
        width, height, kLeft);
    // The bands come before the grid and curves because SVG paints later elements over earlier
    // ones. The green one runs from y 115 to 250, a height of 135.
    svg += fmt::format(
        "<rect x=\"{0}\" y=\"{1:.1f}\" width=\"{2:.1f}\" height=\"{3:.1f}\" fill=\"#dff3df\"/>\n"
        "<rect x=\"{0}\" y=\"{4:.1f}\" width=\"{2:.1f}\" height=\"{5:.1f}\" fill=\"#fbe3d3\"/>\n",
        kLeft, y(0.85), plotWidth, y(0.40) - y(0.85), y(0.35), y(0.15) - y(0.35));
    for (int pct = 0; pct <= 100; pct += 25) {
        svg += fmt::format(
            "<line x1=\"{0}\" x2=\"{1:.1f}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#ccc\"/>"
            "<text x=\"{3}\" y=\"{4:.1f}\" text-anchor=\"end\">{5}%</text>\n",
            kLeft, kLeft + plotWidth, y(pct / 100.0), kLeft - 6, y(pct / 100.0) + 4, pct);
    }
    for (int level = 10; level <= last; level += 10) {
        svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">{}</text>\n",
                           x(level), kTop + kPlotHeight + 16, level);
    }
    svg += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" text-anchor=\"middle\">level</text>\n",
                       kLeft + plotWidth / 2, kTop + kPlotHeight + 34);
    for (const auto& [level, names] : firstMechanics) {
        svg += fmt::format(
            "<line x1=\"{0:.1f}\" x2=\"{0:.1f}\" y1=\"{1:.1f}\" y2=\"{2:.1f}\" stroke=\"#7a6fd0\" "
            "stroke-width=\"1.5\"><title>{3}: {4}</title></line>\n",
            x(level), kTop - 8, kTop, level, names);
    }
    // Fair comes second so that its line lies over the grey one. Points join in the order of
    // figures, so the list must be sorted by level or the line would run back and forth.
    for (const PolicyKind policy : {PolicyKind::Random, PolicyKind::Fair}) {
        std::string points;
        for (const LevelFigures& f : figures) {
            if (f.Policy == policy) {
                points += fmt::format("{:.1f},{:.1f} ", x(f.Level), y(f.WinRate));
            }
        }
        svg += fmt::format(
            "<polyline fill=\"none\" stroke=\"{}\" stroke-width=\"{}\" points=\"{}\"/>\n",
            policy == PolicyKind::Fair ? "#d2384a" : "#9a9a9a",
            policy == PolicyKind::Fair ? 1.6 : 1.0, points);
    }
    // Dots mark every tenth level of the fair policy, and their title elements show the exact rate
    // as a tooltip.
    for (const LevelFigures& f : figures) {
        if (f.Policy == PolicyKind::Fair && f.Level % 10 == 0) {
            svg += fmt::format(
                "<circle cx=\"{:.1f}\" cy=\"{:.1f}\" r=\"3\" fill=\"#d2384a\"><title>level {}: "
                "{:.0f} %</title></circle>\n",
                x(f.Level), y(f.WinRate), f.Level, 100 * f.WinRate);
        }
    }
    svg += fmt::format(
        "<text x=\"{}\" y=\"{:.1f}\" font-weight=\"bold\">Mechanics, by the "
        "level that first uses them</text>\n",
        kLeft, legendTop - 6);
    // The height computed above grew by one line per legend entry, so the last line still fits
    // inside the picture.
    for (std::size_t i = 0; i < legend.size(); ++i) {
        svg += fmt::format("<text x=\"{}\" y=\"{:.1f}\" fill=\"#5a4fb0\">{}</text>\n", kLeft,
                           legendTop + kLegendLine * static_cast<double>(i + 1) - 4, legend[i]);
    }
    svg += "</svg>\n";
    return svg;
}

}  // namespace tb::levelbot
