#pragma once

namespace tb {

class ScriptDriver;

// The player's help in the driver: the dump's `tutorial` and `hint` parts and
// the `string KEY` command, which prints a text of the strings table as the
// game shows it: {"string": {"key": K, "text": T}}.
void AddHelpCommands(ScriptDriver& driver);

// While it lives, every vibration the game asks for prints its
// {"haptic": KIND, "ms": N} line.
class HapticLines {
  public:
    explicit HapticLines(class JsonLines& out);
    ~HapticLines();
    HapticLines(const HapticLines&) = delete;
    HapticLines& operator=(const HapticLines&) = delete;
};

}  // namespace tb
