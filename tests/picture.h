#pragma once
// A picture file read back for the tests that look at what the window drew; apart from the test
// kit so only those tests link the image library.
#include <string>

struct SDL_Surface;

namespace bb::test {

struct Pixel {
    int r = 0, g = 0, b = 0;
};

class Picture {
  public:
    explicit Picture(const std::string& file);
    ~Picture();
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool ok() const { return surface_ != nullptr; }
    const std::string& error() const { return error_; }  // why it could not be read
    int width() const;
    int height() const;
    // The colour at (x, y), top-left origin; black outside the picture.
    Pixel At(int x, int y) const;

  private:
    SDL_Surface* surface_ = nullptr;
    std::string error_;
};

}  // namespace bb::test
