#pragma once

namespace tb {

class ScriptDriver;

// The driver's measuring command, `frame-times`, read by the benchmarks.
void AddPerfCommands(ScriptDriver& driver);

}  // namespace tb
