#pragma once
// Texts drawn with SDL_ttf into textures, kept while they are in use so an unchanged label
// costs nothing per frame. White glyphs, tinted by the quad drawer. A text with right-to-left
// writing in it is cut into runs of one direction (bidi_text.h); SDL_ttf shapes each with
// HarfBuzz, the Arabic ones in the Arabic font, so letters join and read from the right.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/app/gl.h"

typedef struct _TTF_Font TTF_Font;
struct SDL_Surface;

namespace bb {

class TextRenderer {
  public:
    // Opens the game's font (the assets folder's fonts/, then DejaVu Sans from the system).
    bool Init(const std::string& assetsDir, std::string& error);
    ~TextRenderer();
    // A texture of `text` at `pixelSize`; null for an empty text. Lines break at '\n' and wrap
    // at `wrapWidth` pixels when it is above 0.
    const gl::Texture* Get(const std::string& text, int pixelSize, int wrapWidth);
    void EndFrame();  // textures not used this frame go

    // The picture of `text` before it becomes a texture (white, alpha for coverage); null for an
    // empty text or when no font opens. The caller frees it.
    SDL_Surface* Render(const std::string& text, int pixelSize, int wrapWidth);

    // The Arabic font: the assets folder's fonts/, then the system's copy of the same font.
    static std::string ArabicFontFile(const std::string& assetsDir);

  private:
    TTF_Font* Font(int size);
    TTF_Font* ArabicFont(int size);  // falls back to the main font when there is none
    SDL_Surface* RenderBidi(const std::string& text, int pixelSize, int wrapWidth);
    std::string fontFile_;
    std::string arabicFile_;
    std::map<int, TTF_Font*> fonts_;
    std::map<int, TTF_Font*> arabicFonts_;
    struct Entry {
        std::unique_ptr<gl::Texture> texture;
        bool used = false;
    };
    std::map<std::tuple<std::string, int, int>, Entry> cache_;
    bool ttfStarted_ = false;
};

}  // namespace bb
