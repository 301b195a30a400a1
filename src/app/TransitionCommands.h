#pragma once

namespace tb {

class ScriptDriver;

// Script commands for the scene changer and the message popup, and the
// dump's "transition" part ({"changing": isSceneChanging, "running": the
// transition objects alive}):
//   change-scene NAME|INDEX [SECONDS]   a scene change through the drop
//                                       transition (a number is a build
//                                       index; 1 s unless given)
//   message-popup TEXT                  the message popup with TEXT, 1 s
void AddTransitionCommands(ScriptDriver& driver);

}  // namespace tb
