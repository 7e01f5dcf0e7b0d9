#pragma once
// What a replay of all of a picture's recorded calls may leave out (QtDrawTarget::FindHidden,
// called by Replay). Where a replay sets pixels straight into an image, an opaque fill sets
// exactly the pixels it names, whatever was under them: a walk from the last call to the first
// keeps a bit a pixel of what opaque whole-pixel fills set (CoveredPixels), and a call whose
// every pixel later fills set again is left out, and so is each glyph whose coverage they
// hide; a box's fills are cut to the rows and columns that still show.

#include <QRect>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

#include "ui/drawing/kept_texts.h"
#include "ui/drawing/qt_draw_target.h"

namespace nolv {

// Pixels of a device area, a bit each, that opaque fills set (Cover): which of a
// rectangle's pixels are among them (Covers, Uncovered). The bits are kept in tiles of 64 x 8
// pixels, a cache line each, so that a glyph's or a box's bits lie in a few lines. The words'
// storage is the caller's, kept from use to use.
class CoveredPixels {
  public:
    CoveredPixels(const QRect& area, std::vector<uint64_t>& words)
        : area_{area.left(), area.right(), area.top(), area.bottom()},
          columns_((area.width() + 63) / 64),
          bits_(words) {
        const size_t tileRows = (static_cast<size_t>(area.height()) + 7) / 8;
        bits_.assign(tileRows * static_cast<size_t>(columns_) * 8, 0);
    }

    bool Empty() const { return !any_; }

    void Cover(const QRect& r) {
        Span s;
        if (!Cut(r, s)) return;
        any_ = true;
        for (int y = s.top; y <= s.bottom; ++y)
            for (int w = s.wa; w <= s.wb; ++w) Word(w, y) |= s.Mask(w);
    }

    // Whether every pixel of r is covered (one outside the area is never drawn: it counts as
    // covered).
    bool Covers(const QRect& r) const {
        Span s;
        if (!Cut(r, s)) return true;
        if (!any_) return false;
        // Most rectangles that show are told by a corner or the centre.
        const auto has = [&](int x, int y) {
            const int a = x - area_.left;
            return ((Word(a >> 6, y) >> (a & 63)) & 1) != 0;
        };
        if (!has(s.left, s.top) || !has(s.right, s.bottom) ||
            !has((s.left + s.right) / 2, (s.top + s.bottom) / 2) || !has(s.right, s.top) ||
            !has(s.left, s.bottom))
            return false;
        for (int y = s.top; y <= s.bottom; ++y)
            for (int w = s.wa; w <= s.wb; ++w)
                if ((Word(w, y) & s.Mask(w)) != s.Mask(w)) return false;
        return true;
    }

    // Which columns of r are covered in every row of r (cut to the area), as bits of the
    // area's words from the first r meets; columns beyond the area count as covered. Then
    // Hides tells whether a rectangle within r lies in such columns only: the glyphs of a
    // text's line, each tested against its line's rows, not row by row.
    struct Columns {
        int left = 0, right = -1;  // r's columns, from the area's left
        int wa = 0;
        std::vector<uint64_t> bits;
    };
    void CoveredColumns(const QRect& r, Columns& c) const {
        c.bits.clear();
        Span s;
        if (!Cut(r, s)) {
            c.left = 0;
            c.right = -1;
            return;
        }
        c.left = s.left - area_.left;
        c.right = s.right - area_.left;
        c.wa = s.wa;
        c.bits.assign(static_cast<size_t>(s.wb - s.wa + 1), ~0ull);
        for (int y = s.top; y <= s.bottom; ++y)
            for (int w = s.wa; w <= s.wb; ++w) c.bits[static_cast<size_t>(w - s.wa)] &= Word(w, y);
    }
    bool Hides(const Columns& c, const QRect& r) const {
        const int a = std::max(r.left() - area_.left, c.left);
        const int b = std::min(r.right() - area_.left, c.right);
        for (int x = a; x <= b;) {
            // The bits of word x / 64 from x up to b.
            const int w = x >> 6, end = std::min(b, 64 * w + 63);
            const uint64_t m = (~0ull << (x & 63)) & (~0ull >> (63 - (end & 63)));
            if ((c.bits[static_cast<size_t>(w - c.wa)] & m) != m) return false;
            x = end + 1;
        }
        return true;
    }

    // The pixels of r that are not covered, appended to `out` as rectangles of rows alike,
    // each row from its first such pixel to its last (those covered between them are set
    // again later); how many rectangles.
    int Uncovered(const QRect& r, std::vector<QRect>& out) const {
        Span s;
        if (!Cut(r, s)) return 0;
        if (!any_) {
            out.emplace_back(QPoint(s.left, s.top), QPoint(s.right, s.bottom));
            return 1;
        }
        // The rows alike so far: from row `from` on, open from `first` to `last`.
        bool run = false;
        int count = 0, from = 0, first = 0, last = 0;
        const auto close = [&](int y) {
            if (!run) return;
            out.emplace_back(QPoint(area_.left + first, from), QPoint(area_.left + last, y - 1));
            ++count;
            run = false;
        };
        for (int y = s.top; y <= s.bottom; ++y) {
            // The row's first and last open pixels (-1 none).
            int f = -1, l = -1;
            for (int w = s.wa; w <= s.wb; ++w)
                if (const uint64_t open = ~Word(w, y) & s.Mask(w); open != 0) {
                    f = 64 * w + __builtin_ctzll(open);
                    break;
                }
            for (int w = s.wb; f >= 0; --w)
                if (const uint64_t open = ~Word(w, y) & s.Mask(w); open != 0) {
                    l = 64 * w + 63 - __builtin_clzll(open);
                    break;
                }
            if (f < 0 || f != first || l != last) close(y);
            if (f >= 0 && !run) {
                run = true;
                from = y;
                first = f;
                last = l;
            }
        }
        close(s.bottom + 1);
        return count;
    }

  private:
    // A rectangle cut to the area: its pixels, and its words along a row (from the area's
    // left) with the bits it takes of its first and last.
    struct Span {
        int left, right, top, bottom;
        int wa, wb;
        uint64_t ma, mb;
        uint64_t Mask(int w) const { return (w == wa ? ma : ~0ull) & (w == wb ? mb : ~0ull); }
    };
    bool Cut(const QRect& r, Span& s) const {
        s.left = std::max(r.left(), area_.left);
        s.right = std::min(r.right(), area_.right);
        s.top = std::max(r.top(), area_.top);
        s.bottom = std::min(r.bottom(), area_.bottom);
        if (s.left > s.right || s.top > s.bottom) return false;
        const int a = s.left - area_.left, b = s.right - area_.left;
        s.wa = a >> 6;
        s.wb = b >> 6;
        s.ma = ~0ull << (a & 63);
        s.mb = ~0ull >> (63 - (b & 63));
        return true;
    }
    // Word w of row y (device pixels): tiles of 8 rows, row by row within a tile.
    size_t At(int w, int y) const {
        const int row = y - area_.top;
        return ((static_cast<size_t>(row >> 3) * columns_ + static_cast<size_t>(w)) << 3) +
               static_cast<size_t>(row & 7);
    }
    uint64_t& Word(int w, int y) { return bits_[At(w, y)]; }
    uint64_t Word(int w, int y) const { return bits_[At(w, y)]; }

    struct {
        int left, right, top, bottom;
    } area_;
    int columns_;  // words a row
    std::vector<uint64_t>& bits_;
    bool any_ = false;
};

// A text's first in Hidden::glyphs and its layout, as FindHidden found them (they stand
// while FaceStore::Drops() is Hidden::drops).
struct QtDrawTarget::HiddenText {
    uint32_t glyphs;
    const FontFace::Kept* kept;
};

struct QtDrawTarget::Hidden {
    // A call's mark: the whole call hidden (the low bits are its box's fills).
    static constexpr uint32_t kCallHidden = 0x80;
    static constexpr uint32_t kNoText = std::numeric_limits<uint32_t>::max();
    static constexpr uint32_t kNoPieces = std::numeric_limits<uint32_t>::max();

    // By call: kCallHidden, or its box's hidden fills as bits.
    std::vector<uint8_t> calls;
    // By call: its text in texts (kNoText none), and a box's first in pieces (kNoPieces: its
    // fills are drawn whole).
    std::vector<uint32_t> textAt;
    std::vector<uint32_t> piecesAt;
    std::vector<HiddenText> texts;
    uint64_t drops = 0;              // FaceStore::Drops() when the texts were found
    std::vector<uint8_t> glyphs;     // by glyph of the texts' layouts: 1 hidden
    std::vector<QRect> pieces;       // what the boxes' fills set that no later fill covers
    std::vector<uint64_t> covered;   // CoveredPixels' words
    std::vector<QRect> inks;         // a text line's glyphs' pixels
    CoveredPixels::Columns columns;  // the columns covered over them
};

}  // namespace nolv
