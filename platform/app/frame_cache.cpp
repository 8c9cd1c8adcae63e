/*
 * Draws a frame either straight into the caller's bound buffer or through a texture of the same
 * size that outlives the frame. Draw compares the new quad calls with those last painted into the
 * texture, gathers the differences into one Box, repaints that under a scissor and blits the
 * texture to the caller's buffer. The texture, kept_, keptBackdrop_ and valid_ describe one
 * picture and must change together. The GL context must be current, in the destructor too.
 */
#include "platform/app/frame_cache.h"

#include <algorithm>
#include <cmath>

namespace bb {

FrameCache::~FrameCache() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (texture_) glDeleteTextures(1, &texture_);
}

bool FrameCache::Fit(int width, int height) {
    if (fbo_ && width == width_ && height == height_) return true;
    // New storage has undefined contents, so the next repaint must cover the whole picture.
    valid_ = false;
    if (!texture_) glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (!fbo_) glGenFramebuffers(1, &fbo_);
    GLint screen = 0;
    // The caller's target need not be buffer 0, so its binding is read here and put back below.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
    width_ = width;
    height_ = height;
    return complete;
}

namespace {
// The pixels a quad call may touch, in the frame buffer's bottom-up rows, a pixel wider on each
// side for the edges' smoothing; clamped to the screen.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // [x0, x1) x [y0, y1)
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    void Add(const Vector4& r, int width, int height) {
        const int left = std::max(0, static_cast<int>(std::floor(r.x)) - 1);
        const int right = std::min(width, static_cast<int>(std::ceil(r.x + r.z)) + 1);
        // Window rows count down from the top, frame buffer rows up from the bottom: at height
        // 100, a rect at y 10 and 20 high gives [69, 91), a spare row on each side.
        const int bottom = std::max(0, height - static_cast<int>(std::ceil(r.y + r.w)) - 1);
        const int top = std::min(height, height - static_cast<int>(std::floor(r.y)) + 1);
        // A rect wholly off screen must not stretch the box towards the screen's edge.
        if (right <= left || top <= bottom) return;
        // An empty box sits at 0, 0; merging with it would drag that corner into the union.
        if (empty()) {
            *this = {left, bottom, right, top};
            return;
        }
        x0 = std::min(x0, left);
        y0 = std::min(y0, bottom);
        x1 = std::max(x1, right);
        y1 = std::max(y1, top);
    }
};
// The rectangle a call's quad stays within: a turned one reaches its circle's square.
Vector4 Reach(const gl::QuadDrawer::Call& c) {
    if (c.turn == 0) return c.rect;
    // Half the diagonal: a 30 by 40 rect gives 25, and a 50 by 50 square holds it at any angle.
    const float r = 0.5f * std::sqrt(c.rect.z * c.rect.z + c.rect.w * c.rect.w);
    const float cx = c.rect.x + c.rect.z * 0.5f, cy = c.rect.y + c.rect.w * 0.5f;
    return {cx - r, cy - r, 2 * r, 2 * r};
}
}  // namespace

size_t FrameCache::FirstShown(const std::vector<gl::QuadDrawer::Call>& calls, int width,
                              int height) {
    using Call = gl::QuadDrawer::Call;
    // Searched from the top of the pile down, so the first hit hides the most. A cover at index 0
    // gives the same answer as no cover, and Draw then still draws the scene.
    for (size_t i = calls.size(); i-- > 0;) {
        const Call& c = calls[i];
        if (c.kind == Call::Kind::Draw && c.shape.outline == gl::Outline::Box &&
            c.fill == gl::QuadDrawer::Fill::None && c.turn == 0 && c.color.a >= 1 &&
            (c.texture == 0 || c.textureOpaque) && c.rect.x <= 0 && c.rect.y <= 0 &&
            c.rect.x + c.rect.z >= static_cast<float>(width) &&
            c.rect.y + c.rect.w >= static_cast<float>(height))
            return i;
    }
    return 0;
}

void FrameCache::Draw(const std::optional<SceneDrawer::Backdrop>& backdrop,
                      const std::function<void()>& drawScene, gl::QuadDrawer& quads,
                      const std::vector<gl::QuadDrawer::Call>& calls, int width, int height) {
    using Call = gl::QuadDrawer::Call;
    stats_ = {};
    if (!backdrop || !Fit(width, height)) {
        valid_ = false;
        const size_t first = FirstShown(calls, width, height);
        if (first == 0) drawScene();
        quads.Replay(calls, first, calls.size());
        stats_.redrawn = static_cast<long>(width) * height;
        return;
    }
    // Only where a call changed can a pixel differ from the kept picture: everywhere else the
    // same calls drew the same things over the same backdrop.
    bool whole = !valid_ || keptBackdrop_ != *backdrop || kept_.size() != calls.size();
    Box changed;
    for (size_t i = 0; !whole && i < calls.size(); ++i) {
        // Equality includes the texture's serial, so a new upload under an old id counts as a
        // change.
        if (calls[i] == kept_[i]) continue;
        // A Begin or End has no rect to bound its effect, so a difference there repaints
        // everything.
        if (calls[i].kind != Call::Kind::Draw || kept_[i].kind != Call::Kind::Draw) {
            whole = true;
            break;
        }
        changed.Add(Reach(kept_[i]), width, height);
        changed.Add(Reach(calls[i]), width, height);
    }
    if (whole) changed = {0, 0, width, height};
    GLint screen = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &screen);
    // When the changes all lie off screen the box is empty and kept_ stays as it was, still a true
    // account of the texture.
    if (!changed.empty()) {
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glEnable(GL_SCISSOR_TEST);
        glScissor(changed.x0, changed.y0, changed.x1 - changed.x0, changed.y1 - changed.y0);
        drawScene();
        // All calls run again, not just the changed ones, so overlapping quads blend in their
        // order; the scissor clips them.
        quads.Replay(calls, 0, calls.size());
        glDisable(GL_SCISSOR_TEST);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
        keptBackdrop_ = *backdrop;
        kept_ = calls;
        valid_ = true;
        stats_.redrawn = static_cast<long>(changed.x1 - changed.x0) * (changed.y1 - changed.y0);
    }
    // The scissor must be off by now, since a blit obeys it too.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(screen));
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(screen));
    glViewport(0, 0, width, height);
    stats_.copied = true;
}

}  // namespace bb
