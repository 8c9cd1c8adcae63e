#pragma once
// Texts drawn with SDL_ttf into textures, kept while they are in use so an unchanged label
// costs nothing per frame. White glyphs, tinted by the quad drawer.
#include <list>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/app/gl.h"

typedef struct _TTF_Font TTF_Font;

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

  private:
    TTF_Font* Font(int size);
    std::string fontFile_;
    std::map<int, TTF_Font*> fonts_;
    struct Entry {
        std::unique_ptr<gl::Texture> texture;
        bool used = false;
    };
    std::map<std::tuple<std::string, int, int>, Entry> cache_;
    bool ttfStarted_ = false;
};

}  // namespace bb
