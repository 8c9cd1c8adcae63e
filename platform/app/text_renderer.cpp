/*
 * Turns strings into white textures. Get looks in a cache keyed by text, pixel size and wrap
 * width, and on a miss uploads the surface that Render makes. Render gives plain text straight to
 * SDL_ttf and sends text with right-to-left writing to RenderBidi, which lays it out run by run in
 * two fonts. Init has to find the font file first; each size is then opened on first use and kept
 * until the destructor. EndFrame closes a frame: an entry that Get was not asked for since the
 * previous EndFrame is dropped, and its texture with it.
 */
#include "platform/app/text_renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "platform/app/bidi_text.h"

namespace bb {

bool TextRenderer::Init(const std::string& assetsDir, std::string& error) {
    if (TTF_Init() != 0) {
        error = std::string("cannot start SDL_ttf: ") + TTF_GetError();
        return false;
    }
    // Set before the font search, so the destructor still shuts SDL_ttf down when Init fails for
    // want of a font.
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
    arabicFile_ = ArabicFontFile(assetsDir);  // none: Arabic falls back to the main font
    return true;
}

std::string TextRenderer::ArabicFontFile(const std::string& assetsDir) {
    for (const std::string& f :
         {assetsDir + "/fonts/Lemonada-Regular.otf",
          std::string("/usr/share/fonts/opentype/lemonada/Lemonada-Regular.otf")})
        if (std::filesystem::exists(f)) return f;
    return "";
}

TextRenderer::~TextRenderer() {
    // SDL_ttf has to be running while its fonts are closed, so TTF_Quit comes last.
    cache_.clear();
    for (auto& [size, f] : fonts_) TTF_CloseFont(f);
    for (auto& [size, f] : arabicFonts_) TTF_CloseFont(f);
    if (ttfStarted_) TTF_Quit();
}

TTF_Font* TextRenderer::Font(int size) {
    auto it = fonts_.find(size);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(fontFile_.c_str(), size);
    // A failed open is stored as null too, so a bad file is not tried again on every call for that
    // size.
    fonts_[size] = f;
    return f;
}

TTF_Font* TextRenderer::ArabicFont(int size) {
    if (arabicFile_.empty()) return Font(size);
    auto it = arabicFonts_.find(size);
    // A null here is an earlier failed open at this size; the main font takes over without another
    // try.
    if (it != arabicFonts_.end()) return it->second ? it->second : Font(size);
    TTF_Font* f = TTF_OpenFont(arabicFile_.c_str(), size);
    arabicFonts_[size] = f;
    return f ? f : Font(size);
}

SDL_Surface* TextRenderer::Render(const std::string& text, int pixelSize, int wrapWidth) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    pixelSize = std::min(pixelSize, 300);
    if (bidi::HasRightToLeft(text)) return RenderBidi(text, pixelSize, wrapWidth);
    TTF_Font* font = Font(pixelSize);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 makes SDL_ttf break only at newlines.
    return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                          wrapWidth > 0 ? static_cast<Uint32>(wrapWidth) : 0);
}

namespace {
// The font stays beside its picture because its ascent decides how far down the line the picture
// sits. RenderBidi owns the pictures and frees them as it copies them; one that failed to render
// is null.
struct Piece {
    TTF_Font* font;
    SDL_Surface* picture;
};
}  // namespace

// Each paragraph is broken into lines at spaces in reading order, then each line is ordered
// for the screen on its own, so a line's runs never reach into the next line.
SDL_Surface* TextRenderer::RenderBidi(const std::string& text, int pixelSize, int wrapWidth) {
    TTF_Font* latin = Font(pixelSize);
    TTF_Font* arabic = ArabicFont(pixelSize);
    if (!latin || !arabic) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    auto shape = [&](const bidi::Run& r) -> Piece {
        TTF_Font* f = r.arabic ? arabic : latin;
        TTF_SetFontDirection(f, r.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(f, r.arabic ? "Arab" : "Latn");
        SDL_Surface* s = TTF_RenderUTF8_Blended(f, r.text.c_str(), white);
        // Put back because the font is cached and shared: Render sets no direction of its own and
        // would inherit this one.
        TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
        return {f, s};
    };
    // Measures with the same font, direction and script that shape draws with, so wrapping agrees
    // with the drawn width.
    auto width = [&](const bidi::Line& l) {
        int w = 0;
        for (const bidi::Run& r : l.runs) {
            TTF_Font* f = r.arabic ? arabic : latin;
            TTF_SetFontDirection(f, r.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(f, r.arabic ? "Arab" : "Latn");
            int rw = 0, rh = 0;
            if (TTF_SizeUTF8(f, r.text.c_str(), &rw, &rh) == 0) w += rw;
            TTF_SetFontDirection(f, TTF_DIRECTION_LTR);
        }
        return w;
    };

    std::vector<bidi::Line> lines;
    std::istringstream paragraphs(text);
    for (std::string paragraph; std::getline(paragraphs, paragraph);) {
        if (wrapWidth <= 0) {
            lines.push_back(bidi::Reorder(paragraph));
            continue;
        }
        std::string current;
        std::istringstream words(paragraph);
        // Splitting on whitespace folds several spaces into one; the unwrapped path above keeps
        // them.
        for (std::string word; words >> word;) {
            const std::string longer = current.empty() ? word : current + " " + word;
            // With a wrap width of 100, "aa" at 60 and "aa bb" at 130, "aa" becomes a line and
            // "bb" starts the next. The check for empty lets a single word wider than the limit
            // have its own line and stick out, instead of pushing an empty line before it.
            if (!current.empty() && width(bidi::Reorder(longer)) > wrapWidth) {
                lines.push_back(bidi::Reorder(current));
                current = word;
            } else {
                current = longer;
            }
        }
        // A blank paragraph gets here with nothing in current and still adds a line, which keeps
        // its height below.
        lines.push_back(bidi::Reorder(current));
    }

    const int ascent = std::max(TTF_FontAscent(latin), TTF_FontAscent(arabic));
    // SDL_ttf gives descent as a negative number. Ascents of 30 and 36 with descents of -8 and -12
    // make a line at least 36 + 12 = 48 tall.
    const int descent = std::max(-TTF_FontDescent(latin), -TTF_FontDescent(arabic));
    const int skip =
        std::max({TTF_FontLineSkip(latin), TTF_FontLineSkip(arabic), ascent + descent});
    // A line is as tall as the fonts say, or as its tallest run when a glyph reaches further.
    std::vector<std::vector<Piece>> drawn;
    std::vector<int> tops;
    int widest = 1, height = 0;
    for (const bidi::Line& l : lines) {
        std::vector<Piece> pieces;
        int w = 0, tall = skip;
        for (const bidi::Run& r : l.runs) {
            Piece p = shape(r);
            if (p.picture) {
                w += p.picture->w;
                // Pictures hang from a common baseline. With a line ascent of 36, a run whose font
                // ascent is 30 starts 6 down, so a picture 50 high needs a line of 56.
                tall = std::max(tall, ascent - TTF_FontAscent(p.font) + p.picture->h);
            }
            pieces.push_back(p);
        }
        widest = std::max(widest, w);
        tops.push_back(height);
        height += tall;
        drawn.push_back(std::move(pieces));
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, widest, std::max(height, skip), 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    // A second pass, because a right-to-left line is set flush right and needs the widest line
    // known: 150 in a width of 200 starts at 50. It runs even when out is null, so that the
    // pictures are freed.
    for (size_t i = 0; i < drawn.size(); ++i) {
        int w = 0;
        for (const Piece& p : drawn[i]) w += p.picture ? p.picture->w : 0;
        int x = lines[i].rightToLeft ? widest - w : 0;
        for (const Piece& p : drawn[i]) {
            if (!p.picture) continue;
            if (out) {
                // Copies colour and alpha as they are; blending onto the transparent surface would
                // darken the white at soft glyph edges.
                SDL_SetSurfaceBlendMode(p.picture, SDL_BLENDMODE_NONE);
                SDL_Rect at{x, tops[i] + ascent - TTF_FontAscent(p.font), p.picture->w,
                            p.picture->h};
                SDL_BlitSurface(p.picture, nullptr, out, &at);
            }
            x += p.picture->w;
            SDL_FreeSurface(p.picture);
        }
    }
    return out;
}

const gl::Texture* TextRenderer::Get(const std::string& text, int pixelSize, int wrapWidth) {
    if (text.empty() || pixelSize <= 0) return nullptr;
    // Clamped before the key is made, so sizes 400 and 500 share the entry for 300.
    pixelSize = std::min(pixelSize, 300);
    auto key = std::make_tuple(text, pixelSize, wrapWidth);
    auto it = cache_.find(key);
    if (it != cache_.end()) {
        it->second.used = true;
        return it->second.texture.get();
    }
    SDL_Surface* s = Render(text, pixelSize, wrapWidth);
    // A failure is not cached, so the next Get renders again.
    if (!s) return nullptr;
    auto tex = std::make_unique<gl::Texture>();
    tex->FromSurface(s);
    SDL_FreeSurface(s);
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
            // Cleared for the coming frame; only another Get sets it again and saves the entry
            // from the next sweep.
            it->second.used = false;
            ++it;
        }
    }
}

}  // namespace bb
