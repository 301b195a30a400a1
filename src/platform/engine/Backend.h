#pragma once

#include <string>

#include "platform/core/Math.h"

namespace tb {

class Audio;
class Haptics;
class SceneGraph;

struct ScreenSize {
    int width = 540;
    int height = 960;
};

// What the engine needs of the device: events, the frame's duration, and a
// place to draw. The headless backend has no device at all; the SDL backend
// has a window (or an offscreen surface), a renderer and audio.
class Backend {
  public:
    virtual ~Backend() = default;

    // Frame step 1: turn device events into pointer events and lifecycle calls.
    virtual void PollEvents() {}
    // Frame step 2: the real seconds this frame stands for.
    virtual float FrameDelta() = 0;
    // Frame step 8.
    virtual void Draw(SceneGraph& graph) { (void)graph; }
    // Draws the scene as it is now and saves it as a PNG at path; false
    // (logged) when it cannot be written. Headless has nothing to save.
    virtual bool SaveScreenshot(SceneGraph& graph, const std::string& path) {
        (void)graph;
        (void)path;
        return false;
    }
    // Where a reference-resolution point lies in the window, in the window's
    // own units (those of its mouse events); the point itself when there is
    // no window.
    virtual Vec2 ReferenceToWindow(Vec2 reference) const { return reference; }
    virtual bool QuitRequested() const { return false; }
    virtual bool IsHeadless() const = 0;
    virtual ScreenSize Screen() const = 0;
    // The device's audio output, for the app to install; none when headless
    // or when no device opened. It lives as long as the backend.
    virtual Audio* AudioDevice() { return nullptr; }
    // The device's vibration, when it has one (it lives as long as the backend).
    virtual Haptics* HapticDevice() { return nullptr; }
    // Sprites rasterised since the device opened (none without drawing).
    virtual long long Rasterisations() const { return 0; }
    // Whether sprites handed to worker threads for the coming frames are
    // still being made (never without drawing).
    virtual bool SpritesPending() const { return false; }
    // Asks that the next frame, before it begins (outside its work), wait
    // for the sprites handed to the workers until now, where frames are of a
    // fixed step (offscreen runs, which repeat exactly: what a real clock
    // spends waiting over a few frames, they spend here, in one).
    virtual void AwaitSprites() {}
};

}  // namespace tb
