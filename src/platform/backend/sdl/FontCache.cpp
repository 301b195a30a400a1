/*
 * Renders text into textures and keeps them, so that a label drawn again costs only a lookup. Get
 * looks the label up by text, size, wrap width, outline and alignment; on a miss it sets the one
 * shared font through Font, renders, stores the texture and lets KeepWithinBudget drop old ones.
 * The map, the recency list and the byte count describe the same labels and must change together.
 * Dropping spares labels stamped with the current frame number, so BeginFrame has to advance it
 * once a frame.
 */
#include "platform/backend/sdl/FontCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include "platform/backend/sdl/ContentFile.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace tb {
namespace {
constexpr size_t kMaxLabels = 256;
}

// The font is closed in the body because it still reads fontBytes_, which is destroyed only after
// the body ends.
FontCache::~FontCache() {
    Clear();
    if (font_) {
        TTF_CloseFont(font_);
    }
}

// Drops even labels drawn in this frame, so a texture handed out earlier by Get must not be used
// afterwards. The font stays open.
void FontCache::Clear() {
    for (auto& [key, entry] : labels_) {
        SDL_DestroyTexture(entry.label.texture);
    }
    labels_.clear();
    recent_.clear();
    bytes_ = 0;
}

void FontCache::KeepWithinBudget() {
    while (!recent_.empty() && (bytes_ > budgetBytes_ || labels_.size() > kMaxLabels)) {
        auto oldest = labels_.find(recent_.back());
        // The list runs from latest to oldest use, so once its back belongs to this frame,
        // everything before it does too. The budget may stay exceeded until a later frame.
        if (oldest->second.lastFrame == frame_) {
            return;  // everything left is drawn in this frame
        }
        const Label& label = oldest->second.label;
        // Four bytes a pixel: a 200 x 50 label gives back 40,000. It must be the same sum that Get
        // added, or the unsigned total drifts. The label is a reference into the map entry, so it
        // is used before the erase.
        bytes_ -= static_cast<size_t>(label.width) * static_cast<size_t>(label.height) * 4;
        SDL_DestroyTexture(label.texture);
        labels_.erase(oldest);
        recent_.pop_back();
    }
}

TTF_Font* FontCache::Font(int pixelSize, int outline) {
    if (font_) {
        // When the size cannot be set, fontSize_ keeps the old value: this call returns null and
        // the next one tries again.
        if (fontSize_ != pixelSize && TTF_SetFontSize(font_, pixelSize) == 0) {
            fontSize_ = pixelSize;
        }
        if (fontOutline_ != outline) {
            TTF_SetFontOutline(font_, outline);
            fontOutline_ = outline;
        }
        return fontSize_ == pixelSize ? font_ : nullptr;
    }
    // The file is read at most once. A failure sets fontMissing_ for good, so it is not tried and
    // logged again for each label.
    if (fontBytes_.empty() && !fontMissing_) {
        const std::string path = Files::ContentPath("fonts/Comfortaa-Bold.ttf");
        // A font file is a few hundred kilobytes.
        constexpr std::uintmax_t kMaxFontBytes = 16u << 20;
        std::optional<std::string> bytes;
        if (IsLoadableContentFile(path, kMaxFontBytes, "Font")) {
            bytes = Files::ReadText(path);
        }
        if (bytes) {
            fontBytes_ = std::move(*bytes);
        } else {
            fontMissing_ = true;
            Log::Error(fmt::format("Font not found at {}; labels are not drawn", path));
        }
    }
    if (fontMissing_) {
        return nullptr;
    }
    // The bytes stay alive in fontBytes_ as long as the font does.
    SDL_RWops* memory = SDL_RWFromConstMem(fontBytes_.data(), static_cast<int>(fontBytes_.size()));
    font_ = TTF_OpenFontRW(memory, 1, pixelSize);
    if (!font_) {
        fontMissing_ = true;
        Log::Error(fmt::format("Font cannot be opened: {}; labels are not drawn", TTF_GetError()));
        return nullptr;
    }
    fontSize_ = pixelSize;
    fontOutline_ = outline;
    if (outline > 0) {
        TTF_SetFontOutline(font_, outline);
    }
    return font_;
}

namespace {

// A wrapped text of three words or more with its last two words joined by a
// no-break space, so that no line holds a lone last word.
std::string KeepLastWordsTogether(const std::string& text) {
    // "one two three" has its last space at 7 and another at 3, so the space at 7 is replaced;
    // "one two" has no earlier space and comes back as it was.
    const size_t last = text.find_last_of(' ');
    if (last == std::string::npos || last == 0 || last + 1 == text.size()) {
        return text;
    }
    const size_t before = text.find_last_not_of(' ', last - 1);
    if (before == std::string::npos || text.find_last_of(' ', before) == std::string::npos) {
        return text;  // two words: nothing to keep apart from
    }
    return text.substr(0, last) + "\u00a0" + text.substr(last + 1);
}

}  // namespace

FontCache::Label FontCache::Get(const std::string& text, int pixelSize, int wrapWidth, int outline,
                                int align) {
    // Neither case is cached; the caller gets a null texture of size 0 x 0.
    if (text.empty() || pixelSize <= 0) {
        return {};
    }
    const Key key{text, pixelSize, wrapWidth, outline, align};
    if (auto found = labels_.find(key); found != labels_.end()) {
        // Splicing moves the list node without invalidating the iterator stored in the entry.
        recent_.splice(recent_.begin(), recent_, found->second.recent);
        found->second.lastFrame = frame_;
        return found->second.label;
    }
    TTF_Font* font = Font(pixelSize, outline);
    if (!font) {
        return {};
    }
    // The alignment belongs to the shared font, so it is set again before each rendering.
    TTF_SetFontWrappedAlign(font, align);
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = wrapWidth > 0
                               ? TTF_RenderUTF8_Blended_Wrapped(
                                     font, KeepLastWordsTogether(text).c_str(), white, wrapWidth)
                               : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    Label label;
    if (surface) {
        label.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_SetTextureBlendMode(label.texture, SDL_BLENDMODE_BLEND);
        label.width = surface->w;
        label.height = surface->h;
        SDL_FreeSurface(surface);
    }
    if (!label.texture) {
        label = {};  // not kept at its size: it holds no pixels
    }
    // The key goes in front first, since the entry stores begin() as its own place in the list. A
    // failed rendering is stored as well, with zero bytes, so asking for it again is a hit.
    recent_.push_front(key);
    labels_[key] = {label, recent_.begin(), frame_};
    bytes_ += static_cast<size_t>(label.width) * static_cast<size_t>(label.height) * 4;
    // The new label carries the current frame number, so it is not dropped here and the returned
    // texture is valid.
    KeepWithinBudget();
    return label;
}

}  // namespace tb
