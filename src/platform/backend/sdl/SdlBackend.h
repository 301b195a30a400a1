#pragma once

#include <memory>
#include <string>

#include "platform/engine/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace tb {

class MixerAudio;
class SdlHaptics;
class SdlInput;
class SdlRenderer;
class FrameClock;

struct SdlBackendOptions {
    ScreenSize size;
    bool offscreen = false;  // draw into a surface with the software renderer; no window, no audio
    int fps = 60;
};

// The device through SDL2: a resizable portrait window (or an offscreen
// surface), a renderer, audio through SDL_mixer, and the parts that do the
// work: the event pump (SdlInput), the frame's duration (FrameClock) and the
// drawing (SdlRenderer).
class SdlBackend : public Backend {
  public:
    explicit SdlBackend(SdlBackendOptions options);
    ~SdlBackend() override;
    bool Ok() const { return renderer_ != nullptr; }

    void PollEvents() override;
    float FrameDelta() override;
    void Draw(SceneGraph& graph) override;
    bool SaveScreenshot(SceneGraph& graph, const std::string& path) override;
    Vec2 ReferenceToWindow(Vec2 reference) const override;
    bool QuitRequested() const override { return quit_; }
    bool IsHeadless() const override { return false; }
    ScreenSize Screen() const override { return size_; }
    Audio* AudioDevice() override;
    Haptics* HapticDevice() override;
    long long Rasterisations() const override;
    bool SpritesPending() const override;
    void AwaitSprites() override;

    // The window, or null offscreen.
    SDL_Window* Window() const { return window_; }
    // The drawing, for tests and benchmarks that look at its caches.
    SdlRenderer& View() { return *view_; }

  private:
    SdlBackendOptions options_;
    ScreenSize size_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<MixerAudio> audio_;
    std::unique_ptr<SdlHaptics> haptics_;
    std::unique_ptr<SdlRenderer> view_;
    std::unique_ptr<SdlInput> input_;
    std::unique_ptr<FrameClock> clock_;
    bool awaitSprites_ = false;  // the next frame waits for the workers first
    bool quit_ = false;
};

}  // namespace tb
