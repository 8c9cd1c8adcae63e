#pragma once
// Small OpenGL 3.3 helpers for the window's drawing: programs, textures, and a 2D quad drawer
// in window pixels (top-left origin) for the UI.
#include <epoxy/gl.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"

struct SDL_Surface;

namespace bb::gl {

class Program {
  public:
    Program() = default;
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;
    // False with `error` when a shader does not compile or link.
    bool Build(const char* vertex, const char* fragment, std::string& error);
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

  private:
    GLuint id_ = 0;
};

// A 1x1 white texture: what untextured drawing samples, so one program serves both.
GLuint WhiteTexture();

// What a texture id holds now: a new number at every upload, so a picture drawn from the same
// id after it was replaced (a text that changed, an id used again) is not taken for the old one.
// 0 for ids no Texture made.
uint64_t TextureSerial(GLuint id);

struct Texture {
    GLuint id = 0;
    int width = 0, height = 0;
    bool opaque = false;  // every pixel's alpha is full: drawn untinted-alpha it needs no blending
    Texture() = default;
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    bool FromSurface(SDL_Surface* s);  // any format; converted to RGBA
    bool FromFile(const std::string& file);
};

// Quads in window pixels: solid, textured, tinted, clipped to a horizontal, vertical or radial
// fill. One buffer, drawn as it goes: the UI has few elements. On the software renderer the
// cost is in the pixels, so each quad gets the plainest program that draws it (a solid colour
// fetches no texture, only a radial fill pays for its angle test) and opaque quads skip the
// blend, which reads back every pixel beneath.
// The outline a quad is cut to, with smooth edges: rounded corners of `radius` pixels, a disc, a
// ring (the joystick's), a five-pointed star, an arrowhead pointing up (the minimap's player).
enum class Outline { Box = 0, Rounded = 1, Disc = 2, Ring = 3, Star = 4, Arrow = 5 };
struct Shape {
    Outline outline = Outline::Box;
    float radius = 0;
    bool operator==(const Shape&) const = default;
};

class QuadDrawer {
  public:
    bool Init(std::string& error);
    void Begin(int width, int height);
    enum class Fill { None, Horizontal, Vertical, Radial };
    // Rect (x, y, w, h); `texture` 0 for a solid colour; `amount` 0..1 for fills; `origin`
    // which side a linear fill starts from, or (for radial) where the sweep starts;
    // `textureOpaque` that the texture has full alpha everywhere (Texture::opaque); `turn`
    // radians clockwise about the rect's centre (a fill is cut before it turns).
    void Draw(const Vector4& rect, const Color& color, GLuint texture = 0, Fill fill = Fill::None,
              float amount = 1, int origin = 0, bool textureOpaque = false, Shape shape = {},
              float turn = 0);
    void End();

    // While recording, Begin, Draw and End are kept instead of drawn; Replay draws a stretch of
    // them later, exactly as they would have been drawn. Two frames that record the same calls
    // draw the same pixels, which is what lets a still screen be kept instead of drawn again.
    struct Call {
        enum class Kind { Begin, Draw, End } kind = Kind::Draw;
        int width = 0, height = 0;  // of a Begin
        Vector4 rect{0};
        Color color{};
        GLuint texture = 0;
        uint64_t serial = 0;  // what the texture held when recorded
        Fill fill = Fill::None;
        float amount = 1;
        int origin = 0;
        bool textureOpaque = false;
        Shape shape;
        float turn = 0;
        bool operator==(const Call&) const = default;
    };
    void StartRecording();
    std::vector<Call> StopRecording();
    // Draws calls [from, to), picking up a Begin made before `from` that is still open.
    void Replay(const std::vector<Call>& calls, size_t from, size_t to);

  private:
    void BeginNow(int width, int height);
    void DrawNow(const Call& c);
    void EndNow();
    bool recording_ = false;
    std::vector<Call> calls_;
    enum Kind { kSolid, kTextured, kRadial, kKinds };
    static constexpr int kOutlines = 6;
    struct Variant {
        Program program;
        GLint screen = -1, tex = -1, color = -1, amount = -1, startAngle = -1;
        GLint size = -1, radius = -1;
    };
    Variant variants_[kKinds * kOutlines];  // by kind, then outline
    int bound_ = -1;
    bool blending_ = true;
    GLuint vao_ = 0, vbo_ = 0;
    GLuint white_ = 0;
    int width_ = 1, height_ = 1;
};

}  // namespace bb::gl
