#pragma once

namespace tb {

// The start scene (build index 0): the app services' persistent object and
// the loading overlay over everything until the services remove it. The
// services move the scene on to the menu when the first fetch of the
// remote configuration ends.
void BuildStartScene();

}  // namespace tb
