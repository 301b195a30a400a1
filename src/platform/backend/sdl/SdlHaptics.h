#pragma once

#include "platform/haptics/Haptics.h"

struct _SDL_Haptic;

namespace tb {

// Vibration through SDL's haptic API: the first haptic device, with its
// simple rumble. Ok() is false where the machine has none (a desktop), and
// then the app installs nothing.
class SdlHaptics : public Haptics {
  public:
    SdlHaptics();
    ~SdlHaptics() override;
    SdlHaptics(const SdlHaptics&) = delete;
    SdlHaptics& operator=(const SdlHaptics&) = delete;
    bool Ok() const { return haptic_ != nullptr; }

  protected:
    void Rumble(float strength, int milliseconds) override;

  private:
    _SDL_Haptic* haptic_ = nullptr;
    bool startedSubsystem_ = false;
};

}  // namespace tb
