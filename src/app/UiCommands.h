#pragma once

namespace tb {

class ScriptDriver;

// The driver's UI commands: the locator behind `click`, and `inspect`,
// `type` and `slider`.
void AddUiCommands(ScriptDriver& driver);

}  // namespace tb
