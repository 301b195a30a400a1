#pragma once

namespace tb {

class ScriptDriver;

// The driver's lines and commands of the road into a level: every share
// prints its `share` line; `map-scroll N` scrolls the level map so that level
// N stands in the middle of the viewport (its button then exists to be
// clicked or inspected); `map` prints a `map` line with what the map shows
// (current level, the avatar's level and walk, the levels whose buttons
// exist, whether scrolling is on).
void AddMenuCommands(ScriptDriver& driver);

}  // namespace tb
