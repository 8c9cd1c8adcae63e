/*
 * Turns strings into textures and keeps them between frames by mark and sweep. Get marks the entry
 * it returns, and EndFrame frees entries left unmarked and clears the other marks. Init must
 * succeed first, because it finds the font file that Font opens once per pixel size.
 */
#include "platform/app/text_renderer.h"

#include <SDL_ttf.h>

#include <filesystem>

namespace bb {

bool TextRenderer::Init(const std::string& assetsDir, std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    // Set before the font search, so the destructor still shuts SDL_ttf down when no font is
    // found.
    ttfStarted_ = true;
    for (const std::string& f : {assetsDir + "/fonts/DejaVuSans.ttf",
                                 std::string("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")})
        if (std::filesystem::exists(f)) {
            fontFile_ = f;
            break;
        }
    if (fontFile_.empty()) {
        error =
            "no font: install fonts-dejavu-core or put DejaVuSans.ttf in " + assetsDir + "/fonts";
        return false;
    }
    return true;
}

TextRenderer::~TextRenderer() {
    // Fonts must be closed before TTF_Quit, which ends the library they belong to.
    cache_.clear();
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextRenderer::Font(int size) {
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), size);
    fonts_[size] = f;
    return f;
}

const gl::Texture* TextRenderer::Get(const std::string& text, int pixelSize, int wrapWidth) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    // Capped before the key is built, so requests for 400 and 500 pixels share the 300 entry.
    pixelSize = std::min(pixelSize, 300);
    auto key = std::make_tuple(text, pixelSize, wrapWidth);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.used = true;
        return it->second.texture.get();
    }
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(
        font, text.c_str(), white, wrapWidth > 0 ? static_cast<Uint32>(wrapWidth) : 0);
    if (!s) return nullptr;
    auto tex = std::make_unique<gl::Texture>();
    tex->FromSurface(s);
    SDL_FreeSurface(s);
    // Stored only after rendering succeeds, so a failed text is tried again on the next call.
    Entry& e = cache_[key];
    e.texture = std::move(tex);
    e.used = true;
    return e.texture.get();
}

void TextRenderer::EndFrame() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (!it->second.used)
            it = cache_.erase(it);
        else {
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace bb
