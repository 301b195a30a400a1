/*
 * Drains SDL's event queue on each Poll. Pointer events, mapped to reference pixels through the
 * view, and Back presses are queued, while typed text and moves to and from the background take
 * effect at once. Quit, resize and exposure go back to the caller in the returned Polled. Queue
 * order matters, since a resize changes the mapping for the positions after it. Between calls only
 * the leading finger is remembered. Once the queue is empty, the device keyboard is matched to the
 * text focus.
 */
#include "platform/backend/sdl/SdlInput.h"

#include <SDL.h>

#include "platform/audio/Audio.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/engine/AppLifecycle.h"
#include "platform/input/Keys.h"
#include "platform/input/Pointer.h"
#include "platform/log/Log.h"
#include "platform/ui/TextInput.h"

namespace tb {

Vec2 SdlInput::MouseToReference(int x, int y, const SdlRenderer& view) const {
    // Mouse events come in window units, which differ from the renderer's
    // pixels on high-density displays.
    float px = static_cast<float>(x), py = static_cast<float>(y);
    if (window_) {
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        const ScreenSize output = view.Output();
        // A window without a size would divide by zero, so the position then stays unscaled. With
        // a window 400 wide and an output of 800, x = 100 becomes pixel 200.
        if (windowWidth > 0 && windowHeight > 0) {
            px *= static_cast<float>(output.width) / static_cast<float>(windowWidth);
            py *= static_cast<float>(output.height) / static_cast<float>(windowHeight);
        }
    }
    return view.ToReference(px, py);
}

Vec2 SdlInput::FingerToReference(float x, float y, const SdlRenderer& view) const {
    const ScreenSize output = view.Output();
    // SDL gives finger positions as fractions of the window, so the output size alone converts
    // them: 0.5 on an output 800 wide is pixel 400.
    return view.ToReference(x * static_cast<float>(output.width),
                            y * static_cast<float>(output.height));
}

SdlInput::Polled SdlInput::Poll(SdlRenderer& view) {
    Polled polled;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                polled.quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // A finger is read from its own events; only the left button is the pointer.
                if (event.button.which != SDL_TOUCH_MOUSEID &&
                    event.button.button == SDL_BUTTON_LEFT) {
                    Pointer::Queue({event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down
                                                                      : PointerEvent::Kind::Up,
                                    MouseToReference(event.button.x, event.button.y, view)});
                }
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID) {
                    Pointer::Queue({PointerEvent::Kind::Move,
                                    MouseToReference(event.motion.x, event.motion.y, view)});
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                // The first finger down leads until it lifts; a second finger
                // or a palm neither ends nor moves its chain.
                const std::pair<std::int64_t, std::int64_t> finger{event.tfinger.touchId,
                                                                   event.tfinger.fingerId};
                // An empty primaryFinger_ is unequal to every finger, so a motion or lift with no
                // leader is dropped below, as are those of other fingers.
                if (event.type == SDL_FINGERDOWN && !primaryFinger_) {
                    primaryFinger_ = finger;
                } else if (primaryFinger_ != finger) {
                    break;
                }
                const auto kind = event.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                  : event.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                               : PointerEvent::Kind::Move;
                // Only a new touch can lead next: a finger still resting on the screen stays
                // ignored until it lifts and comes down again.
                if (event.type == SDL_FINGERUP) {
                    primaryFinger_.reset();
                }
                Pointer::Queue({kind, FingerToReference(event.tfinger.x, event.tfinger.y, view)});
                break;
            }
            case SDL_WINDOWEVENT:
                // Set for every window event, not only an exposure: one redraw too many is
                // harmless, a lost picture is not.
                polled.exposed = true;
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    polled.resized = ScreenSize{event.window.data1, event.window.data2};
                    // Applied inside the loop, so later events in this queue use the new mapping.
                    // If several resizes wait, the last one is reported.
                    view.Resize(*polled.resized);
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The textures drawn into (composed panels), or all of them,
                // lost their pixels: everything is rasterised anew.
                Log::Info("Renderer reset: sprites and labels are drawn anew");
                // The size is unchanged; Resize is called because it also empties the caches and
                // forgets the last drawn frame.
                view.Resize(view.Output());
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                Log::Info("App going to the background");
                AppLifecycle::SetInBackground(true);
                Audio::Current().PauseAll();
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                AppLifecycle::SetInBackground(false);
                Audio::Current().ResumeAll();
                break;
            case SDL_TEXTINPUT:
                if (TextInput* field = TextInput::Focused()) {
                    field->Type(event.text.text);
                }
                break;
            case SDL_KEYDOWN:
                if (event.key.keysym.sym == SDLK_AC_BACK || event.key.keysym.sym == SDLK_ESCAPE) {
                    // Back first closes the keyboard of a focused field, as phones do.
                    if (event.key.repeat) {
                        // Without this, holding the key would blur the field and then, on the next
                        // repeat, queue a Back as well.
                        break;
                    }
                    if (TextInput* field = TextInput::Focused()) {
                        field->Blur();
                    } else {
                        Keys::QueueBack();
                    }
                } else if (TextInput* field = TextInput::Focused()) {
                    // These keys bring no text event, so they are handled here; repeats pass, and
                    // a held Backspace keeps erasing.
                    if (event.key.keysym.sym == SDLK_BACKSPACE) {
                        field->Backspace();
                    } else if (event.key.keysym.sym == SDLK_RETURN) {
                        field->Submit();
                    }
                }
                break;
            default:
                break;
        }
    }
    // The device keyboard follows the focused field.
    if (window_) {
        // Compared once after the loop, so a field blurred and another focused within one queue
        // does not toggle the keyboard. Focus that changes later is followed at the next Poll.
        const bool wanted = TextInput::Focused() != nullptr;
        if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
            wanted ? SDL_StartTextInput() : SDL_StopTextInput();
        }
    }
    return polled;
}

}  // namespace tb
