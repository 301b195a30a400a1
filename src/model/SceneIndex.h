#pragma once

#include <array>
#include <string_view>

namespace tb {

// The build indices of the app's scenes, named once: the start-up scene, the
// main menu, the map of levels and the game.
namespace SceneIndex {
inline constexpr int Start = 0;
inline constexpr int MainMenu = 1;
inline constexpr int LevelMap = 2;
inline constexpr int Game = 3;
}  // namespace SceneIndex

// The scene names, by build index (the driver's scene lines print them).
inline constexpr std::array<std::string_view, 4> kSceneNames{"Start", "MainMenu", "LevelMap",
                                                             "Game"};

}  // namespace tb
