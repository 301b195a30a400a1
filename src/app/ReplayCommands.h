#pragma once

namespace tb {

class ProblemReportWriter;
class ScriptDriver;

// The commands a problem report is written in, and the one that writes it:
// `replay-level N FROM SEED [STREAM=DRAWS ...]` asks for level N as the player
// came to it (map, next or direct) with the random streams where they stood
// when it started, leaving the load to the next frame; `step SECONDS COUNT
// [INPUT ...]` runs COUNT frames of SECONDS each, the inputs (`down X Y`,
// `move X Y`, `up X Y`, `back`, `background`, `foreground`) entering the
// first; `report` writes a report as the ReportButton does (the frames run so
// far, all of them) and prints its `report` line.
void AddReplayCommands(ScriptDriver& driver, ProblemReportWriter& writer);

}  // namespace tb
