/*
 * Passes PopupTemplates the addresses of three registrar functions and calls none of them itself,
 * so the order here is just hand-over order.
 */
#include "play/PlayTemplates.h"

#include "play/EndGamePopups.h"
#include "play/GameWidgetsLayout.h"
#include "play/InGamePopupSupport.h"
#include "shell/PopupTemplates.h"

namespace tb {

void AddPlayTemplateClasses() {
    PopupTemplates::AddClassRegistrar(&RegisterEndGamePopupClasses);
    PopupTemplates::AddClassRegistrar(&RegisterGameWidgetsClasses);
    PopupTemplates::AddClassRegistrar(&RegisterInGamePopupClasses);
}

}  // namespace tb
