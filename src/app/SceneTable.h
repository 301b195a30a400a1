#pragma once

namespace tb {

// Registers the four scenes of the build by index and name.
void RegisterScenes();

}  // namespace tb
