/*
 * Loads an image through SDL_image and owns the surface until destruction; after a failed load the
 * sizes are 0 and pixels read black.
 */
#include "tests/picture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace bb::test {

Picture::Picture(const std::string& file) : surface_(IMG_Load(file.c_str())) {
    if (!surface_) error_ = file + ": " + IMG_GetError();
}

Picture::~Picture() {
    if (surface_) SDL_FreeSurface(surface_);
}

int Picture::width() const {
    return surface_ ? surface_->w : 0;
}

int Picture::height() const {
    return surface_ ? surface_->h : 0;
}

Pixel Picture::At(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
    const int bytes = surface_->format->BytesPerPixel;
    Uint32 v = 0;
    // Rows advance by the pitch, which can exceed width times pixel size because of padding.
    std::memcpy(&v, static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch + x * bytes,
                bytes);
    Uint8 r, g, b;
    SDL_GetRGB(v, surface_->format, &r, &g, &b);
    return {r, g, b};
}

}  // namespace bb::test
