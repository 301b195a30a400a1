/*
 * Collects the loading overlays and hands them to the shared destroy helper, which skips those
 * already marked.
 */
#include "services/LoadingPopUp.h"

#include "platform/core/SceneGraph.h"
#include "services/GlobalVariables.h"

#include <vector>

namespace tb::AdPackage {

void DestroyLoadingOverlays() {
    const std::vector<tb::LoadingPopUp*> overlays =
        SceneGraph::Current().FindObjectsOfType<tb::LoadingPopUp>(true);
    // A span of derived pointers does not convert to one of Component pointers, hence the copy.
    std::vector<Component*> components(overlays.begin(), overlays.end());
    GlobalVariables::DestroyObjectWithComponent(components);
}

}  // namespace tb::AdPackage
