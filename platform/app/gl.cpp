#include "platform/app/gl.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace bb::gl {

Program::~Program() {
    if (id_) glDeleteProgram(id_);
}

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
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return id;
}

Texture::~Texture() {
    if (id) glDeleteTextures(1, &id);
}

bool Texture::FromSurface(SDL_Surface* s) {
    if (!s) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0);
    if (!rgba) return false;
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 rgba->pixels);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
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
const char* kQuadVs = R"(#version 330 core
layout(location = 0) in vec2 pos;
layout(location = 1) in vec2 uv;
uniform vec2 screen;
out vec2 vUv;
out vec2 vLocal;
layout(location = 2) in vec2 local;
void main() {
    vUv = uv;
    vLocal = local;
    gl_Position = vec4(pos.x / screen.x * 2.0 - 1.0, 1.0 - pos.y / screen.y * 2.0, 0.0, 1.0);
})";
const char* kQuadFs = R"(#version 330 core
in vec2 vUv;
in vec2 vLocal;
uniform sampler2D tex;
uniform vec4 color;
uniform int radial;
uniform float amount;
uniform float startAngle;
out vec4 frag;
void main() {
    if (radial == 1) {
        vec2 d = vLocal - vec2(0.5);
        float a = atan(d.x, d.y) - startAngle;
        a = mod(a + 6.2831853, 6.2831853);
        if (a > amount * 6.2831853) discard;
    }
    frag = texture(tex, vUv) * color;
})";
}  // namespace

bool QuadDrawer::Init(std::string& error) {
    if (!program_.Build(kQuadVs, kQuadFs, error)) return false;
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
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

void QuadDrawer::Begin(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_.Use();
    glUniform2f(program_.Uniform("screen"), static_cast<float>(width_),
                static_cast<float>(height_));
    glUniform1i(program_.Uniform("tex"), 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glActiveTexture(GL_TEXTURE0);
}

void QuadDrawer::Draw(const Vector4& rect, const Color& color, GLuint texture, Fill fill,
                      float amount, int origin) {
    if (color.a <= 0 || rect.z <= 0 || rect.w <= 0) return;
    amount = std::clamp(amount, 0.0f, 1.0f);
    float x0 = rect.x, y0 = rect.y, x1 = rect.x + rect.z, y1 = rect.y + rect.w;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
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
    if (fill != Fill::Radial && (x1 <= x0 || y1 <= y0)) return;
    const float verts[6][6] = {{x0, y0, u0, v0, 0, 1}, {x1, y0, u1, v0, 1, 1},
                               {x1, y1, u1, v1, 1, 0}, {x0, y0, u0, v0, 0, 1},
                               {x1, y1, u1, v1, 1, 0}, {x0, y1, u0, v1, 0, 0}};
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof verts, verts);
    glBindTexture(GL_TEXTURE_2D, texture ? texture : white_);
    glUniform4f(program_.Uniform("color"), color.r, color.g, color.b, color.a);
    glUniform1i(program_.Uniform("radial"), fill == Fill::Radial ? 1 : 0);
    glUniform1f(program_.Uniform("amount"), amount);
    glUniform1f(program_.Uniform("startAngle"), static_cast<float>(origin) * 1.5707963f);
    glDrawArrays(GL_TRIANGLES, 0, 6);
}

void QuadDrawer::End() {
    glBindVertexArray(0);
}

}  // namespace bb::gl
