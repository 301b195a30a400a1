#pragma once

namespace tb {

// The whole app from the command line: 0 on success, 2 on a bad option or
// a script command that could not run.
int RunApp(int argc, const char* const* argv);

}  // namespace tb
