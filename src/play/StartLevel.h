#pragma once

namespace tb {

// What a level button does, the one road into a level for the level map and
// the script driver: store the level under `last_selected_level`, mark the
// player as coming from the level map, load the game scene (its board
// systems registered first, so the mark has somewhere to go).
void StartLevel(int number);

// The same behind the drop transition, as the level map's buttons go into a
// level. Refused, changing nothing, while another scene change runs; returns
// whether the change was taken.
bool StartLevelThroughTransition(int number);

}  // namespace tb
