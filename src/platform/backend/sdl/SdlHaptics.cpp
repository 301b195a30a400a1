/*
 * Opens SDL's first haptic device for rumble; if a step fails, the object lives on without a
 * device and Rumble does nothing.
 */
#include "platform/backend/sdl/SdlHaptics.h"

#include <SDL.h>
#include <fmt/format.h>

#include "platform/log/Log.h"

namespace tb {

SdlHaptics::SdlHaptics() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) {
        return;  // no haptic support in this SDL build or on this machine
    }
    startedSubsystem_ = true;
    if (SDL_NumHaptics() <= 0) {
        return;
    }
    haptic_ = SDL_HapticOpen(0);
    // Closed again if it cannot rumble, so a non-null haptic_ is ready to play.
    if (haptic_ && SDL_HapticRumbleInit(haptic_) != 0) {
        Log::Info(fmt::format("Vibration: the device cannot rumble: {}", SDL_GetError()));
        SDL_HapticClose(haptic_);
        haptic_ = nullptr;
    }
}

SdlHaptics::~SdlHaptics() {
    if (haptic_) {
        SDL_HapticClose(haptic_);
    }
    // Balances only a start that succeeded, once the device is closed.
    if (startedSubsystem_) {
        SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }
}

void SdlHaptics::Rumble(float strength, int milliseconds) {
    if (haptic_) {
        SDL_HapticRumblePlay(haptic_, strength, static_cast<Uint32>(milliseconds));
    }
}

}  // namespace tb
