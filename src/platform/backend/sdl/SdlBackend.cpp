#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/Audio.h"
#include "platform/backend/sdl/FontCache.h"
#include "platform/backend/sdl/MixerAudio.h"
#include "platform/backend/sdl/SpriteCache.h"
#include "platform/core/SceneGraph.h"
#include "platform/engine/AppLifecycle.h"
#include "platform/input/Keys.h"
#include "platform/input/Pointer.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiInput.h"

namespace tb {
namespace {

Uint8 Byte(float value) {
    return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Tint(SDL_Texture* texture, Color color) {
    SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(texture, Byte(color.a));
}

void SdlLog(void*, int, SDL_LogPriority priority, const char* message) {
    if (priority >= SDL_LOG_PRIORITY_ERROR) {
        Log::Error(message);
    } else if (priority >= SDL_LOG_PRIORITY_WARN) {
        Log::Warning(message);
    } else {
        Log::Info(message);
    }
}

}  // namespace

SdlBackend::SdlBackend(SdlBackendOptions options) : options_(options), size_(options.size) {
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
            vsync_ = renderer_ != nullptr;
            if (!renderer_) {
                renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
            }
        }
        SDL_DisableScreenSaver();                 // keep the screen awake while playing
        audio_ = std::make_unique<MixerAudio>();  // the app installs it (AudioDevice)
    }
    if (!renderer_) {
        Log::Error(fmt::format("No renderer: {}", SDL_GetError()));
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    sprites_ = std::make_unique<SpriteCache>(renderer_);
    fonts_ = std::make_unique<FontCache>(renderer_);
    UpdateScale();
    lastCounter_ = SDL_GetPerformanceCounter();
}

Audio* SdlBackend::AudioDevice() {
    return audio_ && audio_->Ok() ? audio_.get() : nullptr;
}

SdlBackend::~SdlBackend() {
    sprites_.reset();
    fonts_.reset();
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

void SdlBackend::UpdateScale() {
    int width = size_.width, height = size_.height;
    if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &width, &height);
    }
    scale_ = std::min(width / Camera::kReferenceWidth, height / Camera::kReferenceHeight);
    offsetX_ = (width - Camera::kReferenceWidth * scale_) / 2;
    offsetY_ = (height - Camera::kReferenceHeight * scale_) / 2;
    if (sprites_) {
        sprites_->Clear();
        fonts_->Clear();
    }
}

Vec2 SdlBackend::MouseToReference(int x, int y) const {
    // Mouse events come in window units, which differ from the renderer's
    // pixels on high-density displays.
    float px = static_cast<float>(x), py = static_cast<float>(y);
    if (window_) {
        int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
        SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
        SDL_GetRendererOutputSize(renderer_, &width, &height);
        if (windowWidth > 0 && windowHeight > 0) {
            px *= static_cast<float>(width) / static_cast<float>(windowWidth);
            py *= static_cast<float>(height) / static_cast<float>(windowHeight);
        }
    }
    return {(px - offsetX_) / scale_, (py - offsetY_) / scale_};
}

Vec2 SdlBackend::FingerToReference(float x, float y) const {
    int width = size_.width, height = size_.height;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    return {(x * static_cast<float>(width) - offsetX_) / scale_,
            (y * static_cast<float>(height) - offsetY_) / scale_};
}

void SdlBackend::PollEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                // A finger is read from its own events; only the left button is the pointer.
                if (event.button.which != SDL_TOUCH_MOUSEID &&
                    event.button.button == SDL_BUTTON_LEFT) {
                    Pointer::Queue({event.type == SDL_MOUSEBUTTONDOWN ? PointerEvent::Kind::Down
                                                                      : PointerEvent::Kind::Up,
                                    MouseToReference(event.button.x, event.button.y)});
                }
                break;
            case SDL_MOUSEMOTION:
                if (event.motion.which != SDL_TOUCH_MOUSEID) {
                    Pointer::Queue({PointerEvent::Kind::Move,
                                    MouseToReference(event.motion.x, event.motion.y)});
                }
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                const auto kind = event.type == SDL_FINGERDOWN ? PointerEvent::Kind::Down
                                  : event.type == SDL_FINGERUP ? PointerEvent::Kind::Up
                                                               : PointerEvent::Kind::Move;
                Pointer::Queue({kind, FingerToReference(event.tfinger.x, event.tfinger.y)});
                break;
            }
            case SDL_WINDOWEVENT:
                if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    size_ = {event.window.data1, event.window.data2};
                    UpdateScale();
                }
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
                        break;
                    }
                    if (TextInput* field = TextInput::Focused()) {
                        field->Blur();
                    } else {
                        Keys::QueueBack();
                    }
                } else if (TextInput* field = TextInput::Focused()) {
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
        const bool wanted = TextInput::Focused() != nullptr;
        if (wanted != (SDL_IsTextInputActive() == SDL_TRUE)) {
            wanted ? SDL_StartTextInput() : SDL_StopTextInput();
        }
    }
}

float SdlBackend::FrameDelta() {
    const float step = 1.0f / static_cast<float>(options_.fps > 0 ? options_.fps : 60);
    if (options_.offscreen) {
        return step;  // offscreen runs at a fixed step, like headless, so they repeat exactly
    }
    const int target = GameTime::TargetFrameRate();
    const float paced = target > 0 ? 1.0f / static_cast<float>(target) : step;
    Uint64 now = SDL_GetPerformanceCounter();
    float elapsed =
        static_cast<float>(now - lastCounter_) / static_cast<float>(SDL_GetPerformanceFrequency());
    if (!vsync_ && elapsed < paced) {
        SDL_Delay(static_cast<Uint32>((paced - elapsed) * 1000));
        now = SDL_GetPerformanceCounter();
        elapsed = static_cast<float>(now - lastCounter_) /
                  static_cast<float>(SDL_GetPerformanceFrequency());
    }
    lastCounter_ = now;
    return std::min(elapsed, 0.1f);  // a stall is not a jump in game time
}

void SdlBackend::Draw(SceneGraph& graph) {
    if (!renderer_) {
        return;
    }
    Render(graph);
    if (window_) {
        SDL_RenderPresent(renderer_);
    }
}

void SdlBackend::Render(SceneGraph& graph) {
    Camera* camera = Camera::Main();
    const Color background = camera ? camera->background : Color{0.09f, 0.11f, 0.2f, 1};
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, Byte(background.r), Byte(background.g), Byte(background.b),
                           255);
    const SDL_FRect screen{offsetX_, offsetY_, ToPixels(Camera::kReferenceWidth),
                           ToPixels(Camera::kReferenceHeight)};
    SDL_RenderFillRectF(renderer_, &screen);
    const SDL_Rect clip{static_cast<int>(offsetX_), static_cast<int>(offsetY_),
                        static_cast<int>(std::ceil(screen.w)),
                        static_cast<int>(std::ceil(screen.h))};
    SDL_RenderSetClipRect(renderer_, &clip);
    DrawSprites(graph);
    DrawUi();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlBackend::DrawSprites(SceneGraph& graph) {
    Camera* camera = Camera::Main();
    if (!camera) {
        return;
    }
    // Sprites and particle bursts, each burst as one layer at its sorting order.
    struct Layer {
        int order;
        SpriteRenderer* sprite;
        ParticleBurst* burst;
    };
    std::vector<Layer> layers;
    for (SpriteRenderer* sprite : graph.FindObjectsOfType<SpriteRenderer>()) {
        if (sprite->enabled && !sprite->sprite.empty() && sprite->color.a > 0) {
            layers.push_back({sprite->sortingOrder, sprite, nullptr});
        }
    }
    for (ParticleBurst* burst : graph.FindObjectsOfType<ParticleBurst>()) {
        if (burst->isActiveAndEnabled() && !burst->Particles().empty()) {
            layers.push_back({burst->sortingOrder, nullptr, burst});
        }
    }
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.order < b.order; });
    const float ppu = camera->PixelsPerUnit();
    for (const Layer& layer : layers) {
        if (layer.burst) {
            DrawBurst(*layer.burst, *camera);
            continue;
        }
        SpriteRenderer* sprite = layer.sprite;
        Transform& t = sprite->gameObject().transform();
        const Vec2 centre = camera->WorldToScreen(t.position());
        const Vec3 scale = t.lossyScale();
        const float width = ToPixels(sprite->size.x * std::abs(scale.x) * ppu);
        const float height = ToPixels(sprite->size.y * std::abs(scale.y) * ppu);
        const int w = static_cast<int>(std::lround(width)),
                  h = static_cast<int>(std::lround(height));
        SDL_Texture* texture = sprites_->Get(sprite->sprite, w, h);
        if (!texture) {
            continue;
        }
        Tint(texture, sprite->color);
        const SDL_FRect target{offsetX_ + ToPixels(centre.x) - w / 2.0f,
                               offsetY_ + ToPixels(centre.y) - h / 2.0f, static_cast<float>(w),
                               static_cast<float>(h)};
        const double angle = -t.rotation();
        if (angle == 0) {
            SDL_RenderCopyF(renderer_, texture, nullptr, &target);
        } else {
            SDL_RenderCopyExF(renderer_, texture, nullptr, &target, angle, nullptr, SDL_FLIP_NONE);
        }
    }
}

void SdlBackend::DrawBurst(const ParticleBurst& burst, const Camera& camera) {
    // One texture at the largest size a particle is born with; particles
    // shrink continuously, so each is scaled from it rather than rasterised
    // at every size.
    const float ppu = camera.PixelsPerUnit();
    const int full = static_cast<int>(std::lround(ToPixels(burst.maxSize * ppu)));
    SDL_Texture* texture = sprites_->Get(burst.sprite, full, full);
    if (!texture) {
        return;
    }
    for (const ParticleBurst::Particle& particle : burst.Particles()) {
        const float alpha = burst.AlphaOf(particle);
        const float size = ToPixels(burst.SizeOf(particle) * ppu);
        if (alpha <= 0 || size < 0.5f) {
            continue;
        }
        Color colour = burst.color;
        colour.a = alpha;
        Tint(texture, colour);
        const Vec2 centre = camera.WorldToScreen({particle.position.x, particle.position.y, 0});
        const SDL_FRect target{offsetX_ + ToPixels(centre.x) - size / 2,
                               offsetY_ + ToPixels(centre.y) - size / 2, size, size};
        SDL_RenderCopyExF(renderer_, texture, nullptr, &target, -particle.rotation, nullptr,
                          SDL_FLIP_NONE);
    }
}

void SdlBackend::DrawUi() {
    const SDL_Rect screen{static_cast<int>(offsetX_), static_cast<int>(offsetY_),
                          static_cast<int>(std::ceil(ToPixels(Camera::kReferenceWidth))),
                          static_cast<int>(std::ceil(ToPixels(Camera::kReferenceHeight)))};
    bool clipped = false;
    for (Graphic* graphic : UiInput::DrawOrder()) {
        if (graphic->color.a <= 0) {
            continue;
        }
        // A scroll view's content shows only through its viewport.
        const std::optional<Rect> clip = ScrollView::ClipOf(graphic->gameObject());
        if (clip) {
            const SDL_Rect view{static_cast<int>(std::floor(offsetX_ + ToPixels(clip->x))),
                                static_cast<int>(std::floor(offsetY_ + ToPixels(clip->y))),
                                static_cast<int>(std::ceil(ToPixels(clip->width))),
                                static_cast<int>(std::ceil(ToPixels(clip->height)))};
            SDL_Rect visible;
            if (!SDL_IntersectRect(&view, &screen, &visible)) {
                continue;
            }
            SDL_RenderSetClipRect(renderer_, &visible);
            clipped = true;
        } else if (clipped) {
            SDL_RenderSetClipRect(renderer_, &screen);
            clipped = false;
        }
        if (auto* image = dynamic_cast<Image*>(graphic)) {
            DrawImage(*image);
        } else if (auto* text = dynamic_cast<Text*>(graphic)) {
            DrawText(*text);
        }
    }
    if (clipped) {
        SDL_RenderSetClipRect(renderer_, &screen);
    }
}

void SdlBackend::DrawImage(const Image& image) {
    const Rect rect = image.ScreenRect();
    const Rect filled = image.FilledRect();
    if (filled.width <= 0 || filled.height <= 0) {
        return;
    }
    const SDL_FRect target{offsetX_ + ToPixels(filled.x), offsetY_ + ToPixels(filled.y),
                           ToPixels(filled.width), ToPixels(filled.height)};
    if (image.sprite.empty()) {
        const Color c = image.color;
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_RenderFillRectF(renderer_, &target);
        return;
    }
    if (image.sliceBorder > 0 && DrawSliced(image, target)) {
        return;
    }
    const int w = static_cast<int>(std::lround(ToPixels(rect.width)));
    const int h = static_cast<int>(std::lround(ToPixels(rect.height)));
    SDL_Texture* texture = sprites_->Get(image.sprite, w, h);
    if (!texture) {
        return;
    }
    int tw = w, th = h;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    // The filled share of the texture, mapped from the share of the rectangle.
    const SDL_Rect source{
        static_cast<int>((filled.x - rect.x) / rect.width * tw),
        static_cast<int>((filled.y - rect.y) / rect.height * th),
        std::max(1, static_cast<int>(std::lround(filled.width / rect.width * tw))),
        std::max(1, static_cast<int>(std::lround(filled.height / rect.height * th)))};
    Tint(texture, image.color);
    SDL_RenderCopyF(renderer_, texture, &source, &target);
}

bool SdlBackend::DrawSliced(const Image& image, const SDL_FRect& target) {
    // The sprite is rasterised at its own size (as the screen scales it), so
    // its corners, `sliceBorder` of its own pixels, are drawn unstretched;
    // the edges stretch one way and the centre both.
    const auto natural = sprites_->NaturalSize(image.sprite);
    if (!natural || natural->first <= 0 || natural->second <= 0) {
        return false;
    }
    const int tw = std::max(1, static_cast<int>(std::lround(ToPixels(natural->first))));
    const int th = std::max(1, static_cast<int>(std::lround(ToPixels(natural->second))));
    SDL_Texture* texture = sprites_->Get(image.sprite, tw, th);
    if (!texture) {
        return false;
    }
    // Borders in texture pixels and on screen; a rectangle smaller than two
    // corners shares itself between them.
    const float sourceBorder =
        std::min({image.sliceBorder * tw / natural->first, tw / 2.0f, th / 2.0f});
    const float border = std::min({ToPixels(image.sliceBorder), target.w / 2, target.h / 2});
    const float sx[4] = {0, sourceBorder, tw - sourceBorder, static_cast<float>(tw)};
    const float sy[4] = {0, sourceBorder, th - sourceBorder, static_cast<float>(th)};
    const float dx[4] = {target.x, target.x + border, target.x + target.w - border,
                         target.x + target.w};
    const float dy[4] = {target.y, target.y + border, target.y + target.h - border,
                         target.y + target.h};
    Tint(texture, image.color);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const SDL_Rect source{static_cast<int>(std::lround(sx[column])),
                                  static_cast<int>(std::lround(sy[row])),
                                  static_cast<int>(std::lround(sx[column + 1] - sx[column])),
                                  static_cast<int>(std::lround(sy[row + 1] - sy[row]))};
            const SDL_FRect piece{dx[column], dy[row], dx[column + 1] - dx[column],
                                  dy[row + 1] - dy[row]};
            if (source.w > 0 && source.h > 0 && piece.w > 0 && piece.h > 0) {
                SDL_RenderCopyF(renderer_, texture, &source, &piece);
            }
        }
    }
    return true;
}

void SdlBackend::DrawText(const Text& text) {
    if (text.text.empty()) {
        return;
    }
    const Rect rect = text.ScreenRect();
    const int pixelSize = std::max(1, static_cast<int>(std::lround(ToPixels(text.fontSize))));
    const int wrap = text.wrap ? std::max(1, static_cast<int>(ToPixels(rect.width))) : 0;
    const int align = text.alignment == Text::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                      : text.alignment == Text::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_CENTER;
    const int outline =
        text.outline ? std::max(1, static_cast<int>(std::lround(ToPixels(text.outlineWidth)))) : 0;

    auto place = [&](const FontCache::Label& label) {
        const float left = offsetX_ + ToPixels(rect.x);
        const float top = offsetY_ + ToPixels(rect.y);
        const float width = ToPixels(rect.width), height = ToPixels(rect.height);
        float x = left, y = top;
        if (text.alignment == Text::Align::Center) {
            x = left + (width - label.width) / 2;
        } else if (text.alignment == Text::Align::Right) {
            x = left + width - label.width;
        }
        if (text.verticalAlignment == Text::VerticalAlign::Middle) {
            y = top + (height - label.height) / 2;
        } else if (text.verticalAlignment == Text::VerticalAlign::Bottom) {
            y = top + height - label.height;
        }
        return SDL_FRect{x, y, static_cast<float>(label.width), static_cast<float>(label.height)};
    };
    if (outline > 0) {
        FontCache::Label border = fonts_->Get(text.text, pixelSize, wrap, outline, align);
        if (border.texture) {
            Color c = text.outlineColor;
            c.a *= text.color.a;
            Tint(border.texture, c);
            const SDL_FRect target = place(border);
            SDL_RenderCopyF(renderer_, border.texture, nullptr, &target);
        }
    }
    FontCache::Label label = fonts_->Get(text.text, pixelSize, wrap, 0, align);
    if (label.texture) {
        Tint(label.texture, text.color);
        // Both are placed by their centres, so the glyphs sit inside their outline.
        const SDL_FRect target = place(label);
        SDL_RenderCopyF(renderer_, label.texture, nullptr, &target);
    }
}

bool SdlBackend::SaveScreenshot(SceneGraph& graph, const std::string& path) {
    if (!renderer_) {
        return false;
    }
    Render(graph);
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot &&
              SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                   shot->pitch) == 0 &&
              IMG_SavePNG(shot, path.c_str()) == 0;
    if (!ok) {
        Log::Error(fmt::format("Screenshot {} could not be saved: {}", path, SDL_GetError()));
    }
    if (shot) {
        SDL_FreeSurface(shot);
    }
    return ok;
}

}  // namespace tb
