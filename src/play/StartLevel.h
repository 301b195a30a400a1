#pragma once

#include <functional>

#include "play/LevelRequest.h"

namespace tb {

// The road into a level. Every way into the game scene goes through
// RequestLevel: it stores the chosen level as `last_selected_level` (the one
// place that writes it), makes sure the board systems exist, and keeps the
// request for the game scene's next load, which takes it (TakeLevelRequest).

// Hands the request to the next load of the game scene.
void RequestLevel(LevelRequest request);
// The request the game scene's load plays; a load with none asked for plays
// level 1 as it is (LevelEntry::Direct). Taking it clears it.
LevelRequest TakeLevelRequest();
// Forgets a request no load has taken (tests, between runs).
void ForgetLevelRequest();

// Told when the game scene begins to build, before the level reads or draws
// anything, with the request it will play (the problem report starts its
// recording there). One listener; an empty one removes it.
using LevelStartListener = std::function<void(const LevelRequest& request)>;
void SetLevelStartListener(LevelStartListener listener);
// Run by the game scene's build, first.
void NotifyLevelStart();

// What a level button does, for the level map and the script driver: the
// request from the level map, then the game scene's load at once.
void StartLevel(int number);

// The same behind the drop transition, as the level map's buttons go into a
// level. Refused, changing nothing, while another scene change runs; returns
// whether the change was taken.
bool StartLevelThroughTransition(int number);

}  // namespace tb
