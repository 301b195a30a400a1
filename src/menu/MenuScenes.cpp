/*
 * Gives the shell's template registry one registrar function for each group of menu classes. The
 * functions are passed as pointers and not called here, so a new group of template classes needs
 * its own line in the list.
 */
#include "menu/MenuScenes.h"

#include "menu/DailyRewardPopup.h"
#include "menu/EconomyPopups.h"
#include "menu/LevelScreen.h"
#include "menu/LivesCoinsWidgets.h"
#include "menu/MainMenuScript.h"
#include "menu/StartGamePopup.h"
#include "shell/PopupTemplates.h"

namespace tb {

void AddMenuTemplateClasses() {
    PopupTemplates::AddClassRegistrar(&RegisterMainMenuClasses);
    PopupTemplates::AddClassRegistrar(&RegisterDailyRewardClasses);
    PopupTemplates::AddClassRegistrar(&RegisterEconomyPopupClasses);
    PopupTemplates::AddClassRegistrar(&RegisterLivesCoinsWidgetClasses);
    PopupTemplates::AddClassRegistrar(&RegisterLevelMapClasses);
    PopupTemplates::AddClassRegistrar(&RegisterStartGamePopupClasses);
}

}  // namespace tb
