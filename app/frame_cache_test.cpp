// Which of a frame's UI calls can show at all: what lies under an opaque box over the whole
// screen, the 3D scene included, is left undrawn.
#include "platform/app/frame_cache.h"

#include <gtest/gtest.h>

namespace bb {
namespace {

using Call = gl::QuadDrawer::Call;

Call Box(Vector4 rect, float alpha) {
    Call c;
    c.rect = rect;
    c.color = {0, 0, 0, alpha};
    return c;
}

TEST(FrameCacheTest, OnlyAnOpaquePlainBoxOverTheWholeScreenHidesWhatIsUnderIt) {
    const Vector4 screen{0, 0, 1280, 720};
    const auto with = [&](auto change) {
        Call c = Box(screen, 1);
        change(c);
        return c;
    };
    struct Case {
        const char* what;
        Call cover;
        bool hides;
    };
    const Case cases[] = {
        {"an opaque black box", Box(screen, 1), true},
        {"one reaching past the edges", Box({-10, -10, 1300, 740}, 1), true},
        {"a picture known to be opaque",
         with([](Call& c) { c.texture = 7, c.textureOpaque = true; }), true},
        {"a dimming cover", Box(screen, 0.6f), false},
        {"a box a pixel short", Box({0, 0, 1280, 719}, 1), false},
        {"a picture that may be see-through", with([](Call& c) { c.texture = 7; }), false},
        {"rounded corners", with([](Call& c) {
             c.shape = {gl::Outline::Rounded, 20};
         }),
         false},
        {"a fill part-way", with([](Call& c) { c.fill = gl::QuadDrawer::Fill::Radial; }), false},
        {"a turned box", with([](Call& c) { c.turn = 0.1f; }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Call begin;
        begin.kind = Call::Kind::Begin;
        const std::vector<Call> calls = {begin, Box({10, 10, 50, 50}, 1), c.cover,
                                         Box({100, 100, 200, 80}, 0.9f)};
        EXPECT_EQ(FrameCache::FirstShown(calls, 1280, 720), c.hides ? 2u : 0u);
    }
    // Of two covers the later one counts; none at all draws everything.
    EXPECT_EQ(
        FrameCache::FirstShown({Box(screen, 1), Box(screen, 0.5f), Box(screen, 1)}, 1280, 720), 2u);
    EXPECT_EQ(FrameCache::FirstShown({}, 1280, 720), 0u);
}

}  // namespace
}  // namespace bb
