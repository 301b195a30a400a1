#pragma once

namespace tb {

// Hands the template classes of the game screen (its widgets and the
// end-of-game popups) to the shell's template registry. Called once at
// start-up; calling it again changes nothing.
void AddPlayTemplateClasses();

}  // namespace tb
