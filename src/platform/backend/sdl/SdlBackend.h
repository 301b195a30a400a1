#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/engine/Backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_FRect;

namespace tb {

class SpriteCache;
class FontCache;
class MixerAudio;
class Text;
class Image;
class ParticleBurst;
class Camera;
struct Rect;

struct SdlBackendOptions {
    ScreenSize size;
    bool offscreen = false;  // draw into a surface with the software renderer; no window, no audio
    int fps = 60;
};

// The device through SDL2: a resizable portrait window (or an offscreen
// surface), a renderer, the event pump (mouse and touch as the primary
// pointer, lifecycle, text entry) and audio through SDL_mixer. Everything is
// laid out at 1080 x 1920 and scaled to the window with the aspect kept.
class SdlBackend : public Backend {
  public:
    explicit SdlBackend(SdlBackendOptions options);
    ~SdlBackend() override;
    bool Ok() const { return renderer_ != nullptr; }

    void PollEvents() override;
    float FrameDelta() override;
    void Draw(SceneGraph& graph) override;
    bool QuitRequested() const override { return quit_; }
    bool IsHeadless() const override { return false; }
    ScreenSize Screen() const override { return size_; }
    Audio* AudioDevice() override;

    // Draws the scene as it is now and saves it as a PNG; false (logged) on failure.
    bool SaveScreenshot(SceneGraph& graph, const std::string& path);
    // The window, or null offscreen.
    SDL_Window* Window() const { return window_; }

  private:
    void Render(SceneGraph& graph);
    void DrawSprites(SceneGraph& graph);
    void DrawBurst(const ParticleBurst& burst, const Camera& camera);
    void DrawUi();
    void DrawImage(const Image& image);
    // Draws a 9-slice image; false when its sprite has no size to slice.
    bool DrawSliced(const Image& image, const SDL_FRect& target);
    void DrawText(const Text& text);
    void UpdateScale();
    // Window coordinates (mouse) and finger fractions to reference pixels.
    Vec2 MouseToReference(int x, int y) const;
    Vec2 FingerToReference(float x, float y) const;
    float ToPixels(float reference) const { return reference * scale_; }

    SdlBackendOptions options_;
    ScreenSize size_;
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<FontCache> fonts_;
    std::unique_ptr<MixerAudio> audio_;
    float scale_ = 0.5f;
    float offsetX_ = 0, offsetY_ = 0;
    bool quit_ = false;
    bool vsync_ = false;
    unsigned long long lastCounter_ = 0;
};

}  // namespace tb
