#include "platform/app/bidi_text.h"

#include <fribidi.h>

#include <algorithm>
#include <limits>

namespace bb::bidi {
namespace {

struct Decoded {
    std::vector<FriBidiChar> chars;
    std::vector<size_t> starts;  // byte offset of each character, and the end
};

// UTF-8 to code points; a broken sequence reads as one replacement character per byte, so a
// damaged text still draws rather than vanishing.
Decoded Decode(const std::string& s) {
    Decoded d;
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        FriBidiChar c = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const auto n = static_cast<unsigned char>(s[i + k]);
            ok = (n >> 6) == 2;
            c = (c << 6) | (n & 0x3F);
        }
        if (!ok) {
            len = 1;
            c = 0xFFFD;
        }
        d.chars.push_back(c);
        d.starts.push_back(i);
        i += len;
    }
    d.starts.push_back(s.size());
    return d;
}

bool IsArabic(FriBidiChar c) {
    return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
           (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) ||
           (c >= 0xFE70 && c <= 0xFEFF);
}

}  // namespace

bool HasRightToLeft(const std::string& text) {
    for (FriBidiChar c : Decode(text).chars)
        if (FRIBIDI_IS_RTL(fribidi_get_bidi_type(c))) return true;
    return false;
}

Line Reorder(const std::string& paragraph) {
    Line line;
    const Decoded d = Decode(paragraph);
    const auto n = static_cast<FriBidiStrIndex>(d.chars.size());
    if (n == 0) return line;
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n);
    fribidi_get_bidi_types(d.chars.data(), n, types.data());
    fribidi_get_bracket_types(d.chars.data(), n, types.data(), brackets.data());
    FriBidiParType base = FRIBIDI_PAR_ON;  // the first strong letter decides
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base,
                                             levels.data()))
        levels.assign(n, 0);
    line.rightToLeft = FRIBIDI_IS_RTL(base);

    struct Piece {
        FriBidiStrIndex from, to;
        FriBidiLevel level;
    };
    std::vector<Piece> pieces;
    for (FriBidiStrIndex i = 0; i < n; ++i) {
        if (pieces.empty() || pieces.back().level != levels[i])
            pieces.push_back({i, i + 1, levels[i]});
        else
            pieces.back().to = i + 1;
    }
    // From the highest level down to the lowest odd one, every stretch at that level or above
    // turns round.
    // (The lowest odd level is the line's lowest level rounded up to odd.)
    int top = 0, lowest = std::numeric_limits<int>::max();
    for (const Piece& p : pieces) {
        top = std::max<int>(top, p.level);
        lowest = std::min<int>(lowest, p.level);
    }
    const int lowestOdd = lowest | 1;
    for (int level = top; level >= lowestOdd && level > 0; --level) {
        for (size_t i = 0; i < pieces.size();) {
            if (pieces[i].level < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < pieces.size() && pieces[j].level >= level) ++j;
            std::reverse(pieces.begin() + static_cast<long>(i),
                         pieces.begin() + static_cast<long>(j));
            i = j;
        }
    }
    for (const Piece& p : pieces) {
        Run r;
        r.text = paragraph.substr(d.starts[p.from], d.starts[p.to] - d.starts[p.from]);
        r.rightToLeft = p.level % 2;
        r.arabic = std::any_of(d.chars.begin() + p.from, d.chars.begin() + p.to, IsArabic);
        line.runs.push_back(std::move(r));
    }
    return line;
}

}  // namespace bb::bidi
