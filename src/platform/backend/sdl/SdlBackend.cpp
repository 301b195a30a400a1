#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/audio/Audio.h"
#include "platform/backend/sdl/FrameClock.h"
#include "platform/backend/sdl/MixerAudio.h"
#include "platform/backend/sdl/SdlHaptics.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/SpriteCache.h"
#include "platform/log/Log.h"

namespace tb {
namespace {

// The longest a frame of a fixed step waits for the workers when asked to.
constexpr Uint64 kLongestSpriteAwait = 2000;  // ms

void SdlLog(void*, int, SDL_LogPriority priority, const char* message) {
    if (priority >= SDL_LOG_PRIORITY_ERROR) {
        Log::Error(message);
    } else if (priority >= SDL_LOG_PRIORITY_WARN) {
        Log::Warning(message);
    } else {
        Log::Info(message);
    }
}

// Pixel buffers (rasterised sprites, composed panels, labels) are allocated
// and freed as scenes change. glibc raises its mmap threshold to the size of
// each large block freed, after which such buffers come from the heap, whose
// holes are seldom handed back to the system: the process keeps the memory
// of every scene it has shown. A fixed threshold keeps every buffer of a
// quarter megabyte or more in its own mapping, returned when freed.
void KeepLargeBuffersMapped() {
#if defined(__GLIBC__)
    constexpr int kMmapThresholdBytes = 256 * 1024;
    mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
#endif
}

}  // namespace

SdlBackend::SdlBackend(SdlBackendOptions options) : options_(options), size_(options.size) {
    KeepLargeBuffersMapped();
    // Without a GPU the default window path emulates OpenGL: much slower and bigger.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_LogSetOutputFunction(SdlLog, nullptr);
    if (SDL_Init(options_.offscreen ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(fmt::format("SDL could not start: {}", SDL_GetError()));
        return;
    }
    if (TTF_Init() != 0) {
        Log::Error(fmt::format("SDL_ttf could not start: {}", TTF_GetError()));
    }
    bool vsync = false;
    int displayHz = 0;
    if (options_.offscreen) {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, size_.width, size_.height, 32,
                                                  SDL_PIXELFORMAT_ARGB8888);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
    } else {
        window_ = SDL_CreateWindow("Tumbleberry", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   size_.width, size_.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) {
            renderer_ = SDL_CreateRenderer(window_, -1,
                                           SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!renderer_) {
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            }
            // What the renderer does, not what was asked for: a software
            // renderer forced by a hint has no vsync.
            SDL_RendererInfo info{};
            vsync = renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 &&
                    (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
            SDL_DisplayMode mode{};
            if (SDL_GetWindowDisplayMode(window_, &mode) == 0) {
                displayHz = mode.refresh_rate;
            }
        }
        SDL_DisableScreenSaver();                 // keep the screen awake while playing
        audio_ = std::make_unique<MixerAudio>();  // the app installs it (AudioDevice)
        haptics_ = std::make_unique<SdlHaptics>();
    }
    if (!renderer_) {
        Log::Error(fmt::format("No renderer: {}", SDL_GetError()));
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    view_ = std::make_unique<SdlRenderer>(renderer_, size_);
    input_ = std::make_unique<SdlInput>(window_);
    // Offscreen runs at a fixed step, like headless, so that they repeat exactly.
    clock_ = std::make_unique<FrameClock>(options_.fps, options_.offscreen);
    clock_->SetVsync(vsync, displayHz);
}

Audio* SdlBackend::AudioDevice() {
    return audio_ && audio_->Ok() ? audio_.get() : nullptr;
}

Haptics* SdlBackend::HapticDevice() {
    return haptics_ && haptics_->Ok() ? haptics_.get() : nullptr;
}

long long SdlBackend::Rasterisations() const {
    return view_ ? view_->Sprites().Rasterisations() : 0;
}

bool SdlBackend::SpritesPending() const {
    return view_ && view_->Sprites().Preparing();
}

void SdlBackend::AwaitSprites() {
    awaitSprites_ = options_.offscreen && view_;
}

SdlBackend::~SdlBackend() {
    input_.reset();
    haptics_.reset();
    view_.reset();
    if (audio_) {
        if (&Audio::Current() == audio_.get()) {
            Audio::Use(nullptr);  // still installed: never leave a dangling device
        }
        audio_.reset();
    }
    if (renderer_) {
        SDL_DestroyRenderer(renderer_);
    }
    if (surface_) {
        SDL_FreeSurface(surface_);
    }
    if (window_) {
        SDL_DestroyWindow(window_);
    }
    SDL_LogSetOutputFunction(nullptr, nullptr);
    TTF_Quit();
    SDL_Quit();
}

void SdlBackend::PollEvents() {
    if (!input_) {
        return;
    }
    const SdlInput::Polled polled = input_->Poll(*view_);
    quit_ = quit_ || polled.quit;
    if (polled.exposed) {
        view_->Invalidate();
    }
    if (polled.resized) {
        size_ = *polled.resized;
    }
}

float SdlBackend::FrameDelta() {
    if (awaitSprites_) {
        awaitSprites_ = false;
        // Bounded: a sprite that takes longer is waited for by the drawing.
        const Uint64 until = SDL_GetTicks64() + kLongestSpriteAwait;
        while (SpritesPending() && SDL_GetTicks64() < until) {
            SDL_Delay(1);
        }
    }
    return clock_ ? clock_->Next()
                  : 1.0f / static_cast<float>(options_.fps > 0 ? options_.fps : 60);
}

void SdlBackend::Draw(SceneGraph& graph) {
    if (!view_) {
        return;
    }
    // A frame that would show what the output already shows is neither
    // drawn nor presented.
    const bool drawn = view_->Render(graph, true);
    if (window_ && drawn) {
        SDL_RenderPresent(renderer_);
    }
    if (clock_) {
        clock_->SetPresented(drawn);
    }
}

Vec2 SdlBackend::ReferenceToWindow(Vec2 reference) const {
    if (!view_) {
        return reference;
    }
    Vec2 pixels = view_->FromReference(reference);
    // Window units differ from the renderer's pixels on high-density displays.
    if (window_) {
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        const ScreenSize output = view_->Output();
        if (output.width > 0 && output.height > 0) {
            pixels.x *= static_cast<float>(windowWidth) / static_cast<float>(output.width);
            pixels.y *= static_cast<float>(windowHeight) / static_cast<float>(output.height);
        }
    }
    return pixels;
}

bool SdlBackend::SaveScreenshot(SceneGraph& graph, const std::string& path) {
    if (!view_) {
        Log::Error(fmt::format("Screenshot {} could not be saved: no renderer", path));
        return false;
    }
    return view_->SaveScreenshot(graph, path);
}

}  // namespace tb
