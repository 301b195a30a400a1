#pragma once

namespace tb {

class ScriptDriver;

// The driver's UI commands: the locator behind `click`, `inspect`,
// `type`, `slider` and `screenshot`.
void AddUiCommands(ScriptDriver& driver);

}  // namespace tb
