// Arabic on screen: the lines cut into runs of one direction, and a caption drawn by the game
// offscreen, compared with the same string shaped by HarfBuzz and drawn glyph by glyph with
// FreeType. A caption drawn letter by letter from the left (no shaping, no direction) must not
// pass for it.
#include <ft2build.h>
#include FT_FREETYPE_H
#include <gtest/gtest.h>
#include <hb-ft.h>
#include <hb.h>
#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/app/bidi_text.h"
#include "platform/app/text_renderer.h"
#include "tests/picture.h"
#include "tests/testkit.h"

namespace bb {
namespace {

const char* kCaption = "ضع كل صورة على اسمها";  // "put each picture on its name"
constexpr int kCaptionSize = 64;

TEST(Bidi, LinesAreCutIntoRunsInScreenOrder) {
    struct Case {
        const char* text;
        bool rightToLeft;
        std::vector<std::string> runs;  // left to right on screen
    } cases[] = {
        {"Tap to Start", false, {"Tap to Start"}},
        {"قطة", true, {"قطة"}},
        {"قطة وكلب", true, {"قطة وكلب"}},  // one run: the shaper turns it round
        // Numbers and Latin words keep their own direction inside an Arabic line, and the
        // Arabic before them stands to their right.
        {"المستوى 15", true, {"15", "المستوى "}},
        {"اضغط Start الآن", true, {" الآن", "Start", "اضغط "}},
        // A number after Arabic in an English line goes with the Arabic: to its left.
        {"Level الصف 15", false, {"Level ", "15", "الصف "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const bidi::Line line = bidi::Reorder(c.text);
        EXPECT_EQ(line.rightToLeft, c.rightToLeft);
        std::vector<std::string> runs;
        for (const auto& r : line.runs) runs.push_back(r.text);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(bidi::HasRightToLeft(c.text), c.rightToLeft || runs.size() > 1);
    }
    EXPECT_TRUE(bidi::Reorder("قطة").runs[0].arabic);
    EXPECT_FALSE(bidi::Reorder("cat").runs[0].arabic);
    EXPECT_EQ(bidi::Reorder("a\xff").runs.size(), 1u) << "a broken byte still draws";
}

// Ink of a picture: which pixels are lit, cut to the smallest box holding them.
struct Mask {
    int w = 0, h = 0;
    std::vector<uint8_t> on;
    bool At(int x, int y) const { return x >= 0 && y >= 0 && x < w && y < h && on[y * w + x]; }
};

Mask Crop(int w, int h, const std::vector<uint8_t>& coverage) {
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (coverage[y * w + x] > 127) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    Mask m;
    if (x1 < 0) return m;
    m.w = x1 - x0 + 1, m.h = y1 - y0 + 1;
    m.on.assign(m.w * m.h, 0);
    for (int y = 0; y < m.h; ++y)
        for (int x = 0; x < m.w; ++x) m.on[y * m.w + x] = coverage[(y + y0) * w + x + x0] > 127;
    return m;
}

// Overlap of two inks (shared over either), the best of small shifts either way.
double Overlap(const Mask& a, const Mask& b) {
    double best = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
            int both = 0, either = 0;
            for (int y = -2; y < std::max(a.h, b.h) + 2; ++y)
                for (int x = -2; x < std::max(a.w, b.w) + 2; ++x) {
                    const bool p = a.At(x, y), q = b.At(x + dx, y + dy);
                    both += p && q;
                    either += p || q;
                }
            if (either) best = std::max(best, static_cast<double>(both) / either);
        }
    return best;
}

// The string drawn from `glyphs` (id, x advance, x and y offsets in 26.6) with FreeType.
struct Glyph {
    unsigned id;
    long advance, dx, dy;
};
Mask Draw(FT_Face face, const std::vector<Glyph>& glyphs, int px) {
    long width = 0;
    for (const Glyph& g : glyphs) width += g.advance;
    const int w = static_cast<int>(width / 64) + 4 * px, h = 3 * px, baseline = 2 * px;
    std::vector<uint8_t> coverage(w * h, 0);
    long pen = px * 64;
    for (const Glyph& g : glyphs) {
        if (FT_Load_Glyph(face, g.id, FT_LOAD_DEFAULT) == 0 &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bm = face->glyph->bitmap;
            const int left = static_cast<int>((pen + g.dx) / 64) + face->glyph->bitmap_left;
            const int top = baseline - static_cast<int>(g.dy / 64) - face->glyph->bitmap_top;
            for (unsigned y = 0; y < bm.rows; ++y)
                for (unsigned x = 0; x < bm.width; ++x) {
                    const int X = left + static_cast<int>(x), Y = top + static_cast<int>(y);
                    if (X < 0 || Y < 0 || X >= w || Y >= h) continue;
                    uint8_t& c = coverage[Y * w + X];
                    c = std::max(c, bm.buffer[y * bm.pitch + x]);
                }
        }
        pen += g.advance;
    }
    return Crop(w, h, coverage);
}

class Reference {
  public:
    Reference(const std::string& file, int px) : px_(px) {
        ok_ = FT_Init_FreeType(&lib_) == 0 && FT_New_Face(lib_, file.c_str(), 0, &face_) == 0 &&
              FT_Set_Pixel_Sizes(face_, 0, px) == 0;
    }
    ~Reference() {
        if (face_) FT_Done_Face(face_);
        if (lib_) FT_Done_FreeType(lib_);
    }
    bool ok() const { return ok_; }

    // Shaped by HarfBuzz as Arabic, right to left: joined forms in screen order.
    Mask Shaped(const std::string& text) {
        hb_font_t* font = hb_ft_font_create_referenced(face_);
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_add_utf8(buf, text.c_str(), -1, 0, -1);
        hb_buffer_set_direction(buf, HB_DIRECTION_RTL);
        hb_buffer_set_script(buf, HB_SCRIPT_ARABIC);
        hb_buffer_set_language(buf, hb_language_from_string("ar", -1));
        hb_shape(font, buf, nullptr, 0);
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
        std::vector<Glyph> glyphs;
        for (unsigned i = 0; i < n; ++i)
            glyphs.push_back(
                {info[i].codepoint, pos[i].x_advance, pos[i].x_offset, pos[i].y_offset});
        hb_buffer_destroy(buf);
        hb_font_destroy(font);
        return Draw(face_, glyphs, px_);
    }
    // Each letter's own form, in reading order from the left: what a renderer without shaping
    // or direction shows.
    Mask Unshaped(const std::string& text) {
        std::vector<Glyph> glyphs;
        hb_buffer_t* buf = hb_buffer_create();
        hb_buffer_add_utf8(buf, text.c_str(), -1, 0, -1);
        unsigned n = 0;
        hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
        for (unsigned i = 0; i < n; ++i) {
            const unsigned id = FT_Get_Char_Index(face_, info[i].codepoint);
            FT_Load_Glyph(face_, id, FT_LOAD_DEFAULT);
            glyphs.push_back({id, face_->glyph->advance.x, 0, 0});
        }
        hb_buffer_destroy(buf);
        return Draw(face_, glyphs, px_);
    }

  private:
    FT_Library lib_ = nullptr;
    FT_Face face_ = nullptr;
    int px_;
    bool ok_ = false;
};

TEST(ArabicCaption, ScreenshotMatchesHarfBuzzShaping) {
    const test::TempDir dir{"brumbolt-caption"};
    const std::string file = (dir / "caption.png").string();
    const std::string cmd = std::string(BB_BRUMBOLT) + " --screenshot " + file +
                            " --seconds 0.1 --assets " + BB_SOURCE_DIR +
                            "/tests/fixtures/caption --scene Caption --data-dir " +
                            (dir / "data").string() + " > /dev/null 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    test::Picture pic(file);
    ASSERT_TRUE(pic.ok()) << pic.error();
    std::vector<uint8_t> lit(pic.width() * pic.height());
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) lit[y * pic.width() + x] = pic.At(x, y).r;
    const Mask shot = Crop(pic.width(), pic.height(), lit);

    const std::string font = TextRenderer::ArabicFontFile(std::string(BB_SOURCE_DIR) + "/assets");
    ASSERT_FALSE(font.empty()) << "no Arabic font: run tools/deps.sh";
    Reference ref(font, kCaptionSize);
    ASSERT_TRUE(ref.ok()) << font;
    const Mask shaped = ref.Shaped(kCaption), unshaped = ref.Unshaped(kCaption);
    ASSERT_GT(shaped.w, 0);
    EXPECT_NEAR(shot.w, shaped.w, 4);
    EXPECT_NEAR(shot.h, shaped.h, 4);
    const double same = Overlap(shot, shaped), plain = Overlap(shot, unshaped);
    EXPECT_GT(same, 0.8) << "the caption as HarfBuzz shapes it";
    EXPECT_LT(plain, 0.5) << "unjoined letters from the left";
}

}  // namespace
}  // namespace bb
