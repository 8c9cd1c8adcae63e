/*
 * Builds shader programs, uploads pictures as textures and draws UI quads with them. QuadDrawer's
 * Begin, Draw and End either go straight to their Now counterparts or, while recording, pile up as
 * Call values that Replay later feeds to the same counterparts, so both ways share one drawing
 * path. Init must succeed first, and quads belong between a Begin and an End, because bound_ and
 * blending_ mirror GL state that other code must leave alone meanwhile. Texture uploads also feed
 * a serial table shared by the whole program, which lets recorded calls tell a replaced picture
 * from the old one.
 */
#include "platform/app/gl.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>

namespace bb::gl {

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

// Returns 0 on failure with the driver's log in `error`, cut to what fits the buffer; the failed
// shader is already deleted then.
static GLuint Compile(GLenum kind, const char* src, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

bool Program::Build(const char* vertex, const char* fragment, std::string& error) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertex, error);
    if (!vs) return false;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, error);
    if (!fs) {
        glDeleteShader(vs);
        return false;
    }
    id_ = glCreateProgram();
    glAttachShader(id_, vs);
    glAttachShader(id_, fs);
    glLinkProgram(id_);
    // Attached shaders are only marked for deletion and go with the program. This comes before the
    // link check so that both outcomes release them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id_, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024];
        glGetProgramInfoLog(id_, sizeof log, nullptr, log);
        error = log;
        return false;
    }
    return true;
}

GLuint WhiteTexture() {
    const unsigned char white[4] = {255, 255, 255, 255};
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // The default minifying filter expects mipmaps; without this the texture would be incomplete
    // and not sample as white.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

namespace {
// Made on first use and shared by all textures. It has no lock, so uploads, lookups and
// destruction belong on one thread.
std::unordered_map<GLuint, uint64_t>& Serials() {
    static std::unordered_map<GLuint, uint64_t> serials;
    return serials;
}
}  // namespace

uint64_t TextureSerial(GLuint id) {
    const auto it = Serials().find(id);
    return it == Serials().end() ? 0 : it->second;
}

Texture::~Texture() {
    if (!id) return;
    // GL may hand a deleted id out again, and its next owner must not inherit this serial.
    Serials().erase(id);
    glDeleteTextures(1, &id);
}

// The caller keeps ownership of `s`. A null surface or a failed conversion returns false before
// the present texture is touched; a later success reuses the same id.
bool Texture::FromSurface(SDL_Surface* s) {
    if (!s) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return false;
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Rows may carry padding, so GL is told their true length in pixels: a pitch of 64 bytes means
    // 16 pixels, even if the picture is only 15 wide.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    // This setting is global to the context; left in place it would skew later uploads of other
    // widths.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    static uint64_t uploads = 0;
    // Counting starts at 1, which leaves 0 free to mean an id with no entry.
    Serials()[id] = ++uploads;
    opaque = true;
    // One pixel short of full alpha settles it, and both loops stop. Rows are stepped by pitch,
    // not width, to skip padding.
    for (int y = 0; y < rgba->h && opaque; ++y) {
        const auto* row = static_cast<const unsigned char*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x)
            if (row[x * 4 + 3] != 255) {
                opaque = false;
                break;
            }
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Linear filtering at the border would otherwise blend in pixels from the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    width = rgba->w;
    height = rgba->h;
    SDL_FreeSurface(rgba);
    return true;
}

bool Texture::FromFile(const std::string& file) {
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return false;
    bool ok = FromSurface(s);
    SDL_FreeSurface(s);
    return ok;
}

namespace {
// Maps window pixels to clip space and flips y: on an 800 by 600 screen, (400, 0) becomes (0, 1),
// the middle of the top edge.
const char* kQuadVs = R"(
layout(location = 0) in vec2 pos;
layout(location = 1) in vec2 uv;
layout(location = 2) in vec2 local;
uniform vec2 screen;
out vec2 vUv;
out vec2 vLocal;
void main() {
    vUv = uv;
    vLocal = local;
    gl_Position = vec4(pos.x / screen.x * 2.0 - 1.0, 1.0 - pos.y / screen.y * 2.0, 0.0, 1.0);
})";
// KIND and OUTLINE, defined by Init, select the code. Cover turns the distance to the edge into a
// one-pixel ramp: 1 from half a pixel inside, 0.5 on the edge, 0 from half a pixel outside. The
// radial kind measures each pixel's angle clockwise from the top, less startAngle, wraps it into
// one turn and discards what exceeds `amount` of it.
const char* kQuadFs = R"(
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D tex;
uniform vec4 color;
uniform float amount;
uniform float startAngle;
uniform vec2 size;
uniform float radius;
out vec4 frag;
float Star(vec2 p, float r, float rf) {
    const vec2 k1 = vec2(0.809016994375, -0.587785252292);
    const vec2 k2 = vec2(-k1.x, k1.y);
    p.x = abs(p.x);
    p -= 2.0 * max(dot(k1, p), 0.0) * k1;
    p -= 2.0 * max(dot(k2, p), 0.0) * k2;
    p.x = abs(p.x);
    p.y -= r;
    vec2 ba = rf * vec2(-k1.y, k1.x) - vec2(0, 1);
    float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
    return length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y);
}
// Signed distance in pixels to the edge of the outline; below 0 inside.
float Edge() {
    vec2 p = (vLocal - vec2(0.5)) * size;
    float half_ = 0.5 * min(size.x, size.y);
#if OUTLINE == 1
    float r = min(radius, half_);
    vec2 q = abs(p) - 0.5 * size + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
#elif OUTLINE == 2
    return length(p) - half_;
#elif OUTLINE == 3
    float t = max(3.0, half_ * 0.07);
    return abs(length(p) - half_ + t) - t;
#elif OUTLINE == 4
    return Star(p * vec2(1.0, 1.0) + vec2(0.0, half_ * 0.08), half_, 0.45);
#else
    // A triangle with its tip at the top, less a notch cut up into its base.
    vec2 q = vec2(abs(p.x), p.y);
    vec2 n = normalize(vec2(2.0 * half_, -0.8 * half_));
    float sides = dot(q - vec2(0.0, -half_), n);
    float notch = dot(q - vec2(0.0, half_ * 0.35), n);
    return max(max(sides, p.y - half_), -notch);
#endif
}
void main() {
#if OUTLINE
    float cover = clamp(0.5 - Edge(), 0.0, 1.0);
    if (cover <= 0.0) discard;
#endif
#if KIND == 2
    vec2 d = vLocal - vec2(0.5);
    float a = atan(d.x, d.y) - startAngle;
    a = mod(a + 6.2831853, 6.2831853);
    if (a > amount * 6.2831853) discard;
#endif
#if KIND == 0
    frag = color;
#else
    frag = texture(tex, vUv) * color;
#endif
#if OUTLINE
    frag.a *= cover;
#endif
})";
}  // namespace

bool QuadDrawer::Init(std::string& error) {
    // A program for each outline: the software renderer would run every outline's test for
    // every pixel of every quad, the plain box's included.
    for (int i = 0; i < kKinds * kOutlines; ++i) {
        // The version line must come first in a shader, so the defines follow it. The numbers are
        // the Kind and Outline enum values: i = 8 gives KIND 1 and OUTLINE 2, a textured disc.
        // Reordering either enum means changing the shader's tests.
        const std::string head = "#version 330 core\n#define KIND " +
                                 std::to_string(i / kOutlines) + "\n#define OUTLINE " +
                                 std::to_string(i % kOutlines) + "\n";
        Variant& v = variants_[i];
        if (!v.program.Build((head + kQuadVs).c_str(), (head + kQuadFs).c_str(), error))
            return false;
        // A uniform the variant does not use comes back as -1, and GL ignores values set there.
        v.screen = v.program.Uniform("screen");
        v.tex = v.program.Uniform("tex");
        v.color = v.program.Uniform("color");
        v.amount = v.program.Uniform("amount");
        v.startAngle = v.program.Uniform("startAngle");
        v.size = v.program.Uniform("size");
        v.radius = v.program.Uniform("radius");
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    // Room for one quad: six vertices of six floats, namely position, texture coordinate and place
    // within the quad. DrawNow refills it for each quad.
    glBufferData(GL_ARRAY_BUFFER, sizeof(float) * 6 * 6, nullptr, GL_DYNAMIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(4 * sizeof(float)));
    white_ = WhiteTexture();
    return true;
}

void QuadDrawer::StartRecording() {
    // Also brings calls_ back to a known state after StopRecording has moved its contents away.
    calls_.clear();
    recording_ = true;
}

std::vector<QuadDrawer::Call> QuadDrawer::StopRecording() {
    recording_ = false;
    return std::move(calls_);
}

// `from` must not exceed the number of calls; only `to` is clamped. Drawing goes through the Now
// methods, so replaying adds nothing to a recording.
void QuadDrawer::Replay(const std::vector<Call>& calls, size_t from, size_t to) {
    to = std::min(to, calls.size());
    // Looks back for the nearest Begin or End. With Begin, Draw, Draw and `from` 2, the Begin at 0
    // is issued again; meeting an End first means no Begin is open.
    for (size_t i = from; i-- > 0;) {
        if (calls[i].kind == Call::Kind::End) break;
        if (calls[i].kind == Call::Kind::Begin) {
            BeginNow(calls[i].width, calls[i].height);
            break;
        }
    }
    for (size_t i = from; i < to; ++i) {
        const Call& c = calls[i];
        if (c.kind == Call::Kind::Begin)
            BeginNow(c.width, c.height);
        else if (c.kind == Call::Kind::End)
            EndNow();
        else
            DrawNow(c);
    }
}

void QuadDrawer::Begin(int width, int height) {
    if (!recording_) return BeginNow(width, height);
    Call c;
    c.kind = Call::Kind::Begin;
    c.width = width;
    c.height = height;
    calls_.push_back(c);
}

void QuadDrawer::End() {
    if (!recording_) return EndNow();
    Call c;
    c.kind = Call::Kind::End;
    calls_.push_back(c);
}

void QuadDrawer::Draw(const Vector4& rect, const Color& color, GLuint texture, Fill fill,
                      float amount, int origin, bool textureOpaque, Shape shape, float turn) {
    Call c;
    c.rect = rect;
    c.color = color;
    c.texture = texture;
    c.fill = fill;
    c.amount = amount;
    c.origin = origin;
    c.textureOpaque = textureOpaque;
    c.shape = shape;
    c.turn = turn;
    if (!recording_) return DrawNow(c);
    // Serves only to compare calls. Replay samples whatever the id holds at that moment, so the
    // texture must live until then.
    c.serial = TextureSerial(texture);
    calls_.push_back(c);
}

void QuadDrawer::BeginNow(int width, int height) {
    // The vertex shader divides by the screen size, so a minimized window's 0 must not reach it.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    blending_ = true;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Uniforms belong to a program, so each variant gets the size now and DrawNow can switch
    // between them freely.
    for (Variant& v : variants_) {
        v.program.Use();
        glUniform2f(v.screen, static_cast<float>(width_), static_cast<float>(height_));
        if (v.tex >= 0) glUniform1i(v.tex, 0);
    }
    // The loop left the last variant in use.
    bound_ = kKinds * kOutlines - 1;
    glBindVertexArray(vao_);
    // The vertex array does not remember this binding, and DrawNow's buffer update writes to
    // whatever is bound here.
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glActiveTexture(GL_TEXTURE0);
}

void QuadDrawer::DrawNow(const Call& call) {
    const Vector4& rect = call.rect;
    const Color& color = call.color;
    const GLuint texture = call.texture;
    const Fill fill = call.fill;
    float amount = call.amount;
    const int origin = call.origin;
    const bool textureOpaque = call.textureOpaque;
    const Shape shape = call.shape;
    const float turn = call.turn;
    if (color.a <= 0 || rect.z <= 0 || rect.w <= 0) return;
    amount = std::clamp(amount, 0.0f, 1.0f);
    float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.z, y1 = rect.y + rect.w;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    // A linear fill cuts position and texture coordinate alike, so the picture is cropped, not
    // squeezed. With x 100, width 200 and amount 0.25, origin 0 keeps 100 to 150 with u 0 to 0.25;
    // any other origin keeps 250 to 300 with u 0.75 to 1.
    if (fill == Fill::Horizontal) {
        if (origin == 0) {
            x1 = x0 + rect.z * amount;
            u1 = amount;
        } else {
            x0 = x1 - rect.z * amount;
            u0 = 1 - amount;
        }
    } else if (fill == Fill::Vertical) {
        // Origin 0 fills from the bottom up, as a progress bar standing on its end.
        if (origin == 0) {
            y0 = y1 - rect.w * amount;
            v0 = 1 - amount;
        } else {
            y1 = y0 + rect.w * amount;
            v1 = amount;
        }
    }
    // An amount of 0 leaves a linear fill no area. A radial fill keeps its full rect here, as the
    // shader does its cutting.
    if (fill != Fill::Radial && (x1 <= x0 || y1 <= y0)) return;
    // Two triangles sharing a diagonal. The last pair runs 0 to 1 over the part drawn, with y
    // upwards, unlike the window's rows; the shader's angles rely on that.
    float verts[6][6] = {{x0, y0, u0, v0, 0, 1}, {x1, y0, u1, v0, 1, 1}, {x1, y1, u1, v1, 1, 0},
                         {x0, y0, u0, v0, 0, 1}, {x1, y1, u1, v1, 1, 0}, {x0, y1, u0, v1, 0, 0}};
    // Unturned quads keep their exact pixel corners, so text and sprites stay sharp.
    if (turn != 0) {
        // The centre is that of the whole rect, so a bar pivots on the same point however full it
        // is. With y pointing down, a positive angle turns clockwise: a point 10 to the right goes
        // to 10 below at a quarter turn.
        const float cx = rect.x + rect.z * 0.5f, cy = rect.y + rect.w * 0.5f;
        const float c = std::cos(turn), s = std::sin(turn);
        for (auto& v : verts) {
            const float dx = v[0] - cx, dy = v[1] - cy;
            v[0] = cx + c * dx - s * dy;
            v[1] = cy + s * dx + c * dy;
        }
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof verts, verts);
    // A radial fill samples the white texture when it has none, as every kind once did.
    const int kind = fill == Fill::Radial ? kRadial : texture ? kTextured : kSolid;
    // Must match the order Init builds in: a textured ring is 1 * 6 + 3 = 9.
    const int variant = kind * kOutlines + static_cast<int>(shape.outline);
    Variant& v = variants_[variant];
    if (bound_ != variant) {
        v.program.Use();
        bound_ = variant;
    }
    if (kind != kSolid) glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
    // Full alpha over an opaque picture (or none) replaces what is beneath exactly as blending
    // would, so the blend can go.
    const bool opaque = color.a >= 1 && kind != kRadial && (!texture || textureOpaque) &&
                        shape.outline == Outline::Box;
    // Equal flags mean the GL state is the wrong way round for this quad; otherwise the switch is
    // skipped.
    if (opaque == blending_) {
        if (opaque)
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        blending_ = !opaque;
    }
    glUniform4f(v.color, color.r, color.g, color.b, color.a);
    // The outline is cut from the part drawn, so a filled bar keeps rounded ends as it shrinks.
    glUniform2f(v.size, x1 - x0, y1 - y0);
    glUniform1f(v.radius, shape.radius);
    if (kind == kRadial) {
        glUniform1f(v.amount, amount);
        // Origin counts quarter turns clockwise from the top, so 1 starts the sweep at the right.
        glUniform1f(v.startAngle, static_cast<float>(origin) * 1.5707963f);
    }
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void QuadDrawer::EndNow() {
    // The last quad may have been opaque and left blending off; code that draws after End finds it
    // on.
    if (!blending_) glEnable(GL_BLEND);
    blending_ = true;
    glBindVertexArray(0);
}

}  // namespace bb::gl
