#pragma once

namespace tb {

// The template classes of the road into a level (start scene, main menu,
// level map and their popups), handed to the shell's registry. The scenes'
// builders are in StartScene.h, MainMenuScript.h and LevelScreen.h.
void AddMenuTemplateClasses();

}  // namespace tb
