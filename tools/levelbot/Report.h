#pragma once

#include <map>
#include <string>
#include <vector>

#include "LevelRunner.h"

namespace tb::levelbot {

// One play as a worker reports it.
struct PlayRow {
    int Level = 0;
    PolicyKind Policy = PolicyKind::Fair;
    int Run = 0;
    PlayResult Result;
};

std::string FormatPlayRow(const PlayRow& row);
bool ParsePlayRow(const std::string& line, PlayRow& row);

// The figures of one level under one policy.
struct LevelFigures {
    int Level = 0;
    PolicyKind Policy = PolicyKind::Fair;
    int Plays = 0;
    double WinRate = 0;
    double MeanMovesLeftOnWin = 0;
    double BestFivePercentMoves = 0;  // mean moves used by the best 5 % of wins
    double MeanScore = 0;
    double MeanStarsOnWin = 0;
    double ThreeStarShare = 0;  // of the wins
    double ShufflesPerGame = 0;
    int Faults = 0;         // plays whose board never came to rest
    int RefusedChains = 0;  // chains drawn that the board did not take
};

LevelFigures Summarise(int level, PolicyKind policy, const std::vector<PlayResult>& plays);

// docs/level-report.csv: one line per level and policy, in level order.
std::string ReportCsv(const std::vector<LevelFigures>& figures,
                      const std::map<int, std::string>& firstMechanics);
// The win rates of both policies per level, with the mechanics' first levels
// marked, as an SVG picture.
std::string ReportSvg(const std::vector<LevelFigures>& figures,
                      const std::map<int, std::string>& firstMechanics);

}  // namespace tb::levelbot
