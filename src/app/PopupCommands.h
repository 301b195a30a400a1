#pragma once

namespace tb {

class ScriptDriver;

// Script commands for looking at popups and screens, and the dump's
// "popups" part:
//   open-popup NAME [sample]   opens "Popups/NAME" (or the path NAME) on the
//                              scene's first screen, or on a preview screen
//                              when the scene has none; "sample" fills it
//                              with example content, for screenshots
//   show-screen NAME           builds "Screens/NAME" (or the path NAME) on
//                              the preview screen's canvas
void AddPopupCommands(ScriptDriver& driver);

}  // namespace tb
