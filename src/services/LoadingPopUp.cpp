#include "services/LoadingPopUp.h"

#include "platform/core/SceneGraph.h"
#include "services/GlobalVariables.h"

namespace tb::AdPackage {

void DestroyLoadingOverlays() {
    const std::vector<LoadingPopUp*> overlays =
        SceneGraph::Current().FindObjectsOfType<LoadingPopUp>(true);
    std::vector<Component*> components(overlays.begin(), overlays.end());
    GlobalVariables::DestroyObjectWithComponent(components);
}

}  // namespace tb::AdPackage
