#include "ui/drawing/qt_draw_target.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPaintEngine>
#include <QPainterPath>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <vector>

#include "ui/drawing/glyph_masks.h"
#include "ui/drawing/hidden_calls.h"
#include "ui/drawing/kept_texts.h"

namespace nolv {

namespace {

constexpr double kRadToDeg = 57.29577951308232;
// Values kept by key: the entries in the order added, found through an open table of slots
// (at most half of them taken; a key's slot is the first free one from its hash on), each
// with the top half of its key's hash. A look-up reads a slot and, where the hash agrees,
// its entry; a map of nodes reads a bucket, the node before the key's and the key's, each
// elsewhere in memory, and a large picture's redraw sets megabytes of pixels between two
// look-ups, so that each of those reads misses the cache. The slots double as the entries
// grow (a table that holds a few keys costs a few pages, not the megabyte of a full one: new
// pages are dear when a window first paints). Holding `most`, the table is emptied whole
// before the next key is added, and keeps its slots.
template <class Key, class Value, class Hash>
class KeptTable {
  public:
    explicit KeptTable(size_t most) : most_(most) {
        while (mostSlots_ < 2 * most_) mostSlots_ *= 2;
    }

    Value* Find(const Key& k) {
        if (slots_.empty()) return nullptr;
        const uint64_t h = Hash{}(k);
        const auto top = static_cast<uint32_t>(h >> 32);
        const size_t mask = slots_.size() - 1;
        for (size_t i = h & mask;; i = (i + 1) & mask) {
            const Slot s = slots_[i];
            if (s.entry == 0) return nullptr;
            if (s.top == top && entries_[s.entry - 1].first == k)
                return &entries_[s.entry - 1].second;
        }
    }

    // Adds k, which the table does not hold; what Find gave before stays where it is, unless
    // the table was full.
    Value& Add(const Key& k, Value v) {
        if (slots_.empty() || Full()) {
            // A table that filled once keeps its slots: it fills again.
            slots_.assign(slots_.empty() ? std::min(kFirstSlots, mostSlots_) : slots_.size(),
                          Slot{});
            entries_.clear();
            entries_.reserve(most_);
        } else if (2 * (entries_.size() + 1) > slots_.size() && slots_.size() < mostSlots_) {
            Grow();
        }
        const uint64_t h = Hash{}(k);
        entries_.emplace_back(k, std::move(v));
        Place(h, entries_.size());
        return entries_.back().second;
    }

    // Whether the next Add empties the table first.
    bool Full() const { return entries_.size() >= most_; }

  private:
    struct Slot {
        uint32_t top = 0;    // the top half of the key's hash
        uint32_t entry = 0;  // 0 free, else the entry's index + 1
    };
    static constexpr size_t kFirstSlots = 256;

    // Entry `entry` (index + 1) in the first free slot from hash h on.
    void Place(uint64_t h, size_t entry) {
        const size_t mask = slots_.size() - 1;
        size_t i = h & mask;
        while (slots_[i].entry != 0) i = (i + 1) & mask;
        slots_[i] = Slot{static_cast<uint32_t>(h >> 32), static_cast<uint32_t>(entry)};
    }

    // Twice the slots, every entry placed again.
    void Grow() {
        slots_.assign(2 * slots_.size(), Slot{});
        for (size_t e = 0; e < entries_.size(); ++e) Place(Hash{}(entries_[e].first), e + 1);
    }

    size_t most_;
    size_t mostSlots_ = 64;
    std::vector<Slot> slots_;
    std::vector<std::pair<Key, Value>> entries_;
};

// A 64-bit key's bits mixed so that any of them moves its slot.
struct MixedHash {
    size_t operator()(uint64_t x) const {
        x ^= x >> 33;
        x *= 0xFF51AFD7ED558CCDull;
        x ^= x >> 33;
        return static_cast<size_t>(x);
    }
};

// A box stroked by a pen of whole pixels: its style, the pen's width, its first corner's
// place within its pixel and its size, all exact.
struct BoxKey {
    int32_t style;
    int wide;
    double fx, fy, w, h;
    bool operator==(const BoxKey&) const = default;
};
struct BoxKeyHash {
    size_t operator()(const BoxKey& k) const {
        uint64_t h =
            static_cast<uint64_t>(k.style) * 0x9E3779B97F4A7C15ull ^ static_cast<uint64_t>(k.wide);
        for (const double v : {k.fx, k.fy, k.w, k.h}) {
            uint64_t b = 0;
            std::memcpy(&b, &v, sizeof b);
            h = (h ^ b) * 0x100000001B3ull;
            h ^= h >> 29;
        }
        return static_cast<size_t>(h);
    }
};

// The pixels the pen sets stroking a box from (margin + fx, margin + fy) of size w x h,
// less margin, in rows from the top. The pen reaches less than margin beyond the box's
// edges either way: only the bands of the image that near the edges are looked at (a large
// box's inside would cost more than its stroke).
std::vector<QPoint> StrokedPixels(const QPen& pen, double fx, double fy, double w, double h,
                                  int margin) {
    const int iw = static_cast<int>(std::ceil(w)) + 2 * margin + 2;
    const int ih = static_cast<int>(std::ceil(h)) + 2 * margin + 2;
    QImage img(iw, ih, QImage::Format_RGB32);
    // A band 2 margin + 2 pixels deep along each edge; rows of the inside have only the two.
    const int band = 2 * margin + 2;
    const QRgb white = QColor(Qt::white).rgb();
    const auto spans = [&](int y, const auto& each) {
        if (y < band || y >= ih - band || iw <= 2 * band) {
            each(0, iw);
        } else {
            each(0, band);
            each(iw - band, iw);
        }
    };
    for (int y = 0; y < ih; ++y) {
        auto* row = reinterpret_cast<QRgb*>(img.scanLine(y));
        spans(y, [&](int from, int to) { std::fill(row + from, row + to, white); });
    }
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        QPen black(pen);
        black.setColor(Qt::black);
        p.setPen(black);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRectF(margin + fx, margin + fy, w, h));
    }
    std::vector<QPoint> set;
    for (int y = 0; y < ih; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        spans(y, [&](int from, int to) {
            for (int x = from; x < to; ++x)
                if (row[x] != white) set.emplace_back(x - margin, y - margin);
        });
    }
    set.shrink_to_fit();
    return set;
}

// Pixels side by side in one row, from (x, y) relative to a stroke's first pixel: a wide
// stroke's pixels kept as runs take a few bytes a run instead of eight a pixel (a drag of
// every item of a large sheet reads the outlines of thousands of selection marks).
struct PixelRun {
    int16_t x, y, n;
};

std::vector<PixelRun> RunsOf(const std::vector<QPoint>& set) {
    std::vector<PixelRun> runs;
    for (const QPoint& q : set) {
        if (!runs.empty() && runs.back().y == q.y() && runs.back().x + runs.back().n == q.x() &&
            runs.back().n < std::numeric_limits<int16_t>::max()) {
            ++runs.back().n;
            continue;
        }
        runs.push_back({static_cast<int16_t>(q.x()), static_cast<int16_t>(q.y()), 1});
    }
    runs.shrink_to_fit();
    return runs;
}

// The pixels the painter's cosmetic stroker sets for the outline of a box in a patterned
// line style (dots, dashes), found once by stroking the box on a small image. The stroker
// works on whole 64ths of a pixel and starts the pattern afresh at each box, so away from the
// device's edges a box sets the same pixels, moved, wherever its corners fall at the same
// places within their pixels: a pattern is kept by style, the corners' 64ths within their
// pixel and the box's size in 64ths.
class PatternOutlines {
  public:
    // Boxes larger than this (pixels) each way keep the stroke.
    static constexpr int kLargest = 1024;

    static PatternOutlines& Get() {
        static PatternOutlines* outlines = new PatternOutlines;
        return *outlines;
    }

    // The pixels of the outline of box (as the painter takes it: corners x, y and x + width,
    // y + height) relative to `at`, the pixel of its first corner; nullptr when the box is too
    // large. pen() makes the pen in the style.
    template <class MakePen>
    const std::vector<QPoint>* Pixels(const QRectF& box, int32_t style, const MakePen& pen,
                                      QPoint& at) {
        // The stroker's own conversion to 64ths: cut toward 0 (the box lies at positive
        // coordinates).
        const auto f26 = [](double v) { return static_cast<int64_t>(v * 64.); };
        const int64_t x1 = f26(box.x()), y1 = f26(box.y());
        const int64_t w = f26(box.x() + box.width()) - x1;
        const int64_t h = f26(box.y() + box.height()) - y1;
        if (w < 0 || h < 0 || w > 64 * kLargest || h > 64 * kLargest) return nullptr;
        at = QPoint(static_cast<int>(x1 >> 6), static_cast<int>(y1 >> 6));
        const uint64_t key = static_cast<uint64_t>(style & 7) << 60 |
                             static_cast<uint64_t>(x1 & 63) << 54 |
                             static_cast<uint64_t>(y1 & 63) << 48 | static_cast<uint64_t>(w) << 24 |
                             static_cast<uint64_t>(h);
        if (const std::vector<QPoint>* kept = kept_.Find(key)) return kept;
        return &kept_.Add(
            key, StrokedPixels(pen(), (x1 & 63) / 64., (y1 & 63) / 64., w / 64., h / 64., kMargin));
    }

    // The same for a pen `wide` whole pixels wide. Its stroker takes the box's corners as
    // they are, not in 64ths: a pattern is kept by style, width, the first corner's place
    // within its pixel and the box's size, all exact (a box's corners lie on whole 2^-32
    // pixels, so these differences are exact and a box moved by whole pixels meets its own
    // key again). The pixels are set whole in the pen's colour (the stroke is not smoothed).
    template <class MakePen>
    const std::vector<PixelRun>* WidePixels(const QRectF& box, int32_t style, int wide,
                                            const MakePen& pen, QPoint& at) {
        if (!(box.width() >= 0 && box.height() >= 0 && box.width() <= kLargest &&
              box.height() <= kLargest))
            return nullptr;
        at = QPoint(static_cast<int>(std::floor(box.x())), static_cast<int>(std::floor(box.y())));
        const BoxKey key{style,       wide,        box.x() - at.x(), box.y() - at.y(),
                         box.width(), box.height()};
        if (const std::vector<PixelRun>* kept = wideKept_.Find(key)) return kept;
        return &wideKept_.Add(
            key, RunsOf(StrokedPixels(pen(), key.fx, key.fy, key.w, key.h, kMargin + 2 * wide)));
    }

  private:
    static constexpr size_t kMostKept = 20000;
    static constexpr int kMargin = 4;

    KeptTable<uint64_t, std::vector<QPoint>, MixedHash> kept_{kMostKept};
    KeptTable<BoxKey, std::vector<PixelRun>, BoxKeyHash> wideKept_{kMostKept};
};

// Coverage masks of a wide pen's solid lines, which are filled, smoothed, as outlines of four
// corners (see DoLine): read back from the painter's own fill of the outline with its
// corners at the same places within their pixels, and blended as the painter blends a
// smoothed fill of a solid colour. A mask is kept by the corners as they are, relative to the
// pixel of the outline's top-left (they lie on whole 2^-32 pixels, so a line moved by whole
// pixels meets its own key again). A line met the first time goes to the painter: a mask is
// made for a line met again (a zoom to a new size meets each line once). A trial on first
// use checks the blend against the painter; where it fails, lines stay with the painter.
class LineMasks {
  public:
    static LineMasks& Get() {
        static LineMasks* masks = new LineMasks;
        return *masks;
    }

    // Blends the outline of `corners` (device pixels) in an opaque colour into the pixels of
    // an RGB32 image within `clip`; false where the painter is to fill it.
    bool Blend(const QPointF (&corners)[4], QRgb colour, uchar* bits, qsizetype bytesPerLine,
               const QRect& clip) {
        if (state_ == 0) state_ = Trial() ? 1 : -1;
        if (state_ < 0) return false;
        double left = corners[0].x(), top = corners[0].y();
        for (const QPointF& c : corners) {
            left = std::min(left, c.x());
            top = std::min(top, c.y());
        }
        const QPoint at(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)));
        Key key;
        for (int i = 0; i < 4; ++i) {
            key.v[2 * i] = corners[i].x() - at.x();
            key.v[2 * i + 1] = corners[i].y() - at.y();
            if (!(key.v[2 * i] <= kLargest && key.v[2 * i + 1] <= kLargest)) return false;
        }
        const Mask* found = masks_.Find(key);
        if (found == nullptr) {
            if (seen_.Find(key) == nullptr) {
                seen_.Add(key, true);
                return false;
            }
            if (masks_.Full()) pool_.clear();  // the masks' coverages go with them
            found = &masks_.Add(key, Make(key));
        }
        const Mask& m = *found;
        if (!m.fit) return false;
        BlendCoverage(pool_.data() + m.at, at.x() + m.dx, at.y() + m.dy, m.w, m.h, colour, bits,
                      bytesPerLine, clip);
        return true;
    }

  private:
    static constexpr int kLargest = 1024;  // pixels each way; longer lines go to the painter
    static constexpr size_t kMostKept = 50000;
    static constexpr int kMargin = 4;  // scratch pixels around an outline

    struct Key {
        double v[8] = {};  // the corners, x and y, from the pixel of the top-left
        bool operator==(const Key& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint64_t h = 0xCBF29CE484222325ull;
            for (const double d : k.v) {
                uint64_t b = 0;
                std::memcpy(&b, &d, sizeof b);
                h = (h ^ b) * 0x100000001B3ull;
                h ^= h >> 31;
            }
            return static_cast<size_t>(h);
        }
    };
    struct Mask {
        int dx = 0, dy = 0, w = 0, h = 0;  // the coverage's top-left from the key's pixel
        size_t at = 0;                     // in pool_
        bool fit = false;
    };

    // The painter's smoothed fill of the outline at `offset` plus the key's corners, in
    // `colour` over `background`, on an image of `size`.
    static void Fill(QImage& img, const Key& k, const QPointF& offset, QRgb colour) {
        QPainterPath path;
        path.moveTo(offset + QPointF(k.v[0], k.v[1]));
        path.lineTo(offset + QPointF(k.v[2], k.v[3]));
        path.lineTo(offset + QPointF(k.v[4], k.v[5]));
        path.lineTo(offset + QPointF(k.v[6], k.v[7]));
        path.closeSubpath();
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.fillPath(path, QColor::fromRgb(colour));
    }

    Mask Make(const Key& k) {
        double right = 0, bottom = 0;
        for (int i = 0; i < 4; ++i) {
            right = std::max(right, k.v[2 * i]);
            bottom = std::max(bottom, k.v[2 * i + 1]);
        }
        const int w = static_cast<int>(std::ceil(right)) + 2 * kMargin + 1;
        const int h = static_cast<int>(std::ceil(bottom)) + 2 * kMargin + 1;
        QImage img(w, h, QImage::Format_RGB32);
        img.fill(Qt::white);
        Fill(img, k, QPointF(kMargin, kMargin), qRgb(0, 0, 0));
        Mask m;
        int l = w, r = -1, t = h, b = -1;
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                const QRgb v = row[x];
                if ((v & 0xFFFFFF) == 0xFFFFFF) continue;
                if (qRed(v) != qGreen(v) || qRed(v) != qBlue(v)) return m;  // not a coverage
                l = std::min(l, x);
                r = std::max(r, x);
                t = std::min(t, y);
                b = std::max(b, y);
            }
        }
        m.fit = true;
        if (r < 0) return m;  // no pixel at all
        if (l == 0 || t == 0 || r == w - 1 || b == h - 1) {
            m.fit = false;  // ink at the scratch's edge may go on beyond it
            return m;
        }
        m.dx = l - kMargin;
        m.dy = t - kMargin;
        m.w = CoverageStride(r - l + 1);
        m.h = b - t + 1;
        m.at = pool_.size();
        for (int y = t; y <= b; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
            for (int x = l; x < l + m.w; ++x)
                pool_.push_back(x <= r ? static_cast<uint8_t>(255 - qRed(row[x])) : 0);
        }
        return m;
    }

    // Lines of two and three pixels, level, upright and sloped, at places all over their
    // pixels, overlapping, in colours over colours: the masks' blend against the painter's.
    bool Trial() {
        std::vector<Key> lines;
        for (int i = 0; i < 24; ++i) {
            const double w = 2 + i % 2;
            const double x0 = 6 + 9.37 * i + i / 7.0, y0 = 5 + 3.11 * i + i / 13.0;
            const double angle = (i % 4) * 0.5235987755982988 + (i % 3 == 0 ? 0 : 0.1);
            const double len = i == 5 ? 0 : 3 + 5.3 * (i % 6);
            const QPointF a(x0, y0), b(x0 + len * std::cos(angle), y0 + len * std::sin(angle));
            const QPointF d = b - a;
            const double n = std::hypot(d.x(), d.y());
            const QPointF u = n > 0 ? d * (w / 2 / n) : QPointF(w / 2, 0);
            const QPointF o(-u.y(), u.x());
            const QPointF c[4] = {a - u + o, b + u + o, b + u - o, a - u - o};
            Key k;
            for (int j = 0; j < 4; ++j) {
                k.v[2 * j] = c[j].x();
                k.v[2 * j + 1] = c[j].y();
            }
            lines.push_back(k);
        }
        const QSize area(280, 140);
        const QRgb colours[] = {qRgb(0, 0, 0), qRgb(0x30, 0x80, 0xC0), qRgb(0xC0, 0x10, 0x40)};
        QImage painted(area, QImage::Format_RGB32);
        for (int y = 0; y < area.height(); ++y)
            for (int x = 0; x < area.width(); ++x)
                painted.setPixel(
                    x, y,
                    qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 73) & 255, (x * y * 13 + 91) & 255));
        QImage mine = painted.copy();
        for (size_t i = 0; i < lines.size(); ++i) {
            const QRgb colour = colours[i % 3];
            Fill(painted, lines[i], QPointF(0, 0), colour);
            double left = 1e9, top = 1e9;
            for (int j = 0; j < 4; ++j) {
                left = std::min(left, lines[i].v[2 * j]);
                top = std::min(top, lines[i].v[2 * j + 1]);
            }
            const QPoint at(static_cast<int>(std::floor(left)), static_cast<int>(std::floor(top)));
            Key rel = lines[i];
            for (int j = 0; j < 4; ++j) {
                rel.v[2 * j] -= at.x();
                rel.v[2 * j + 1] -= at.y();
            }
            const size_t before = pool_.size();
            const Mask m = Make(rel);
            if (!m.fit) return false;
            BlendCoverage(pool_.data() + m.at, at.x() + m.dx, at.y() + m.dy, m.w, m.h, colour,
                          mine.bits(), mine.bytesPerLine(), mine.rect());
            pool_.resize(before);
        }
        return painted == mine;
    }

    int state_ = 0;  // 0 untried, 1 usable, -1 not
    KeptTable<Key, Mask, KeyHash> masks_{kMostKept};
    KeptTable<Key, bool, KeyHash> seen_{kMostKept};
    std::vector<uint8_t> pool_;
};

// The pixels the stroke of a solid box outline `n` whole pixels wide sets (square caps,
// mitred corners, no smoothing): those whose centres lie between the outline's outer and inner
// rectangles, an edge taken as the stroker takes it, cut to the nearest 64th of a pixel, a
// centre on a start edge left out and one on an end edge set. As first and last pixels each
// way (inner empty where the band fills the box); nullopt where an edge falls on a half 64th,
// where the stroker's rounding goes either way.
struct OutlineCells {
    QRect outer, inner;  // by their first and last pixels (left/right, top/bottom)
};
int64_t FloorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
std::optional<OutlineCells> WideOutlineCells(const QRectF& box, int n) {
    const double half = n / 2.0;
    bool tie = false;
    const auto first = [&](double edge) {  // the first pixel after a start edge
        const double v = edge * 64;
        tie = tie || std::fabs(v - std::floor(v) - 0.5) < 1e-6;
        const auto e = static_cast<int64_t>(std::llround(v));
        return static_cast<int>(FloorDiv(e - 32, 64) + 1);
    };
    const auto last = [&](double edge) {  // the last pixel up to an end edge
        const double v = edge * 64;
        tie = tie || std::fabs(v - std::floor(v) - 0.5) < 1e-6;
        const auto e = static_cast<int64_t>(std::llround(v));
        return static_cast<int>(FloorDiv(e - 32, 64));
    };
    const double l = box.left(), t = box.top(), r = box.right(), b = box.bottom();
    OutlineCells o;
    o.outer.setCoords(first(l - half), first(t - half), last(r + half), last(b + half));
    o.inner.setCoords(first(l + half), first(t + half), last(r - half), last(b - half));
    if (tie) return std::nullopt;
    return o;
}

// The cells a wide solid pen's stroke sets for a box whose edge falls on a half 64th, where
// WideOutlineCells cannot tell which way the stroker rounds: read once from the stroke on a
// small image and kept by the box's exact place within its pixel and size (a box moved by
// whole pixels meets its own key again). Nullopt where the stroke is no band of whole cells.
class TiedOutlines {
  public:
    static TiedOutlines& Get() {
        static TiedOutlines* outlines = new TiedOutlines;
        return *outlines;
    }

    template <class MakePen>
    std::optional<OutlineCells> Cells(const QRectF& box, int wide, const MakePen& pen) {
        if (!(box.width() <= kLargest && box.height() <= kLargest)) return std::nullopt;
        const QPoint at(static_cast<int>(std::floor(box.x())),
                        static_cast<int>(std::floor(box.y())));
        const BoxKey key{kStyleSolid,      wide,        box.x() - at.x(),
                         box.y() - at.y(), box.width(), box.height()};
        const std::optional<OutlineCells>* kept = kept_.Find(key);
        if (kept == nullptr)
            kept = &kept_.Add(
                key, Read(StrokedPixels(pen(), key.fx, key.fy, key.w, key.h, kMargin + 2 * wide)));
        if (!*kept) return std::nullopt;
        OutlineCells o = **kept;
        o.outer.translate(at);
        o.inner.translate(at);
        return o;
    }

  private:
    static constexpr int kLargest = 1024;
    static constexpr size_t kMostKept = 20000;
    static constexpr int kMargin = 4;

    // The band the pixels make: every pixel of its outer rectangle but those of its inner.
    static std::optional<OutlineCells> Read(const std::vector<QPoint>& set) {
        if (set.empty()) return std::nullopt;
        QRect outer(set.front(), QSize(1, 1));
        for (const QPoint& q : set) outer |= QRect(q, QSize(1, 1));
        std::vector<uint8_t> on(static_cast<size_t>(outer.width()) * outer.height(), 0);
        const auto cell = [&](int x, int y) -> uint8_t& {
            return on[static_cast<size_t>(y - outer.top()) * outer.width() + (x - outer.left())];
        };
        for (const QPoint& q : set) cell(q.x(), q.y()) = 1;
        QRect inner;
        for (int y = outer.top(); y <= outer.bottom(); ++y)
            for (int x = outer.left(); x <= outer.right(); ++x)
                if (cell(x, y) == 0) inner |= QRect(x, y, 1, 1);
        for (int y = outer.top(); y <= outer.bottom(); ++y)
            for (int x = outer.left(); x <= outer.right(); ++x)
                if ((cell(x, y) != 0) == inner.contains(x, y)) return std::nullopt;
        OutlineCells o;
        o.outer = outer;
        // No hole: an inner rectangle whose first pixel lies after its last.
        o.inner = inner.isNull()
                      ? QRect(QPoint(outer.center()), QPoint(outer.center()) - QPoint(1, 1))
                      : inner;
        return o;
    }

    KeptTable<BoxKey, std::optional<OutlineCells>, BoxKeyHash> kept_{kMostKept};
};

}  // namespace

void ClearTextLayouts() {
    FaceStore::Get().Clear();
}

QColor DrawColour(int32_t colour) {
    const auto c = static_cast<uint32_t>(colour);
    if (c & 0x80000000u) {
        // The few system colours the drawing uses, in their usual light-theme values.
        switch (c & 0xFFu) {
            case 0x05:  // window background
                return QColor(255, 255, 255);
            case 0x0F:  // button face
                return QColor(240, 240, 240);
            case 0x10:  // button shadow: the canvas
                return QColor(160, 160, 160);
            default:  // texts and frames
                return QColor(0, 0, 0);
        }
    }
    return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                  static_cast<int>((c >> 16) & 0xFF));
}

namespace {

// The device offset of a painter whose device transform only moves by whole pixels (a
// child widget painting into its window's buffer); nullopt otherwise.
std::optional<QPointF> WholePixelOffset(const QPainter& p) {
    const QTransform t = p.deviceTransform();
    if (t.type() != QTransform::TxTranslate || t.dx() != std::floor(t.dx()) ||
        t.dy() != std::floor(t.dy()) || std::fabs(t.dx()) > 1e6 || std::fabs(t.dy()) > 1e6)
        return std::nullopt;
    return QPointF(t.dx(), t.dy());
}

}  // namespace

QtDrawTarget::QtDrawTarget(QPainter& painter, const QRectF& device, const QRectF& sheet,
                           double penWidth, TextPath path, double textScale)
    : p_(painter),
      device_(device),
      sheet_(sheet),
      view_(device),
      sx_(sheet.width() != 0 ? device.width() / sheet.width() : 1),
      sy_(sheet.height() != 0 ? device.height() / sheet.height() : 1),
      penWidth_(penWidth),
      textScale_(textScale > 0 && std::isfinite(textScale) ? textScale : 1) {
    p_.save();
    // A pen of whole pixels wider than one on a raster device: its points are squares of
    // pixels and its solid box outlines may be set by fills, on both paths.
    if (penWidth_ > 1 && penWidth_ <= 64 && penWidth_ == std::floor(penWidth_) &&
        p_.paintEngine() != nullptr && p_.paintEngine()->type() == QPaintEngine::Raster)
        wide_ = static_cast<int>(penWidth_);
    // A painter moved by whole pixels (a child widget drawing into its window's buffer)
    // draws in the buffer's own pixels instead, on both paths alike.
    QPointF offset(0, 0);
    if (const std::optional<QPointF> o = WholePixelOffset(p_)) {
        offset = *o;
        p_.setWorldTransform(QTransform::fromTranslate(-offset.x(), -offset.y()), true);
        device_.translate(offset);
        view_.translate(offset);
        offset_ = offset;
    }
    // Kept layouts land on exactly the painter's own glyph positions on an untransformed
    // raster device; elsewhere texts take the plain path.
    kept_ = path == TextPath::Kept && p_.device() != nullptr && p_.paintEngine() != nullptr &&
            p_.paintEngine()->type() == QPaintEngine::Raster && p_.deviceTransform().isIdentity();
    if (kept_) {
        dpiX_ = p_.device()->logicalDpiX();
        dpiY_ = p_.device()->logicalDpiY();
        // Two pixels in from the device's edges and any clip, a wide pen's width more.
        whole_ = QRectF(offset, QSizeF(p_.device()->width(), p_.device()->height()));
        inside_ = whole_;
        if (p_.hasClipping()) inside_ &= p_.clipBoundingRect();
        visible_ = inside_;
        const double in = 1 + std::max(1, wide_);
        inside_.adjust(in, in, -in, -in);
        deviceEnd_ = QPoint(static_cast<int>(offset.x()) + p_.device()->width(),
                            static_cast<int>(offset.y()) + p_.device()->height());
        if (p_.device()->devType() == QInternal::Image && offset.isNull() &&
            p_.worldTransform().isIdentity() &&
            p_.compositionMode() == QPainter::CompositionMode_SourceOver && p_.opacity() == 1 &&
            (!p_.hasClipping() || p_.clipRegion().rectCount() <= 1)) {
            auto* image = static_cast<QImage*>(p_.device());
            // A shared image would be copied by the first write: the painter's stays whole.
            if (image->isDetached() && (image->format() == QImage::Format_RGB32 ||
                                        image->format() == QImage::Format_ARGB32_Premultiplied)) {
                bits_ = image->bits();
                bytesPerLine_ = image->bytesPerLine();
                rgb32_ = image->format() == QImage::Format_RGB32;
                pixelClip_ = image->rect();
                if (p_.hasClipping()) pixelClip_ &= p_.clipRegion().boundingRect();
                glyphMasks_ = GlyphMasksWanted();
            }
        }
    }
    p_.setRenderHint(QPainter::Antialiasing, false);
    p_.setBrush(Qt::NoBrush);
}

QtDrawTarget::~QtDrawTarget() {
    FlushText();
    FlushPoints();
    p_.restore();
}

void QtDrawTarget::UsePen(int32_t colour, int32_t style) {
    if (penSet_ && colour == penColour_ && style == penStyle_) return;
    p_.setPen(Pen(colour, style));
    textPen_ = false;
    penSet_ = true;
    penColour_ = colour;
    penStyle_ = style;
}

void QtDrawTarget::UseBrush(const QBrush& b) {
    if (p_.brush() != b) p_.setBrush(b);
}

void QtDrawTarget::Smooth(bool on) {
    if (on == smooth_) return;
    p_.setRenderHint(QPainter::Antialiasing, on);
    smooth_ = on;
}

bool QtDrawTarget::Outside(const QRectF& stroke) const {
    // The pen's width and smoothing reach past the stroke's geometry.
    const double reach = std::max(1.0, penWidth_) + 2;
    return kept_ && !stroke.adjusted(-reach, -reach, reach, reach).intersects(visible_);
}

void QtDrawTarget::SetView(const QRectF& view) {
    // A painter moved by whole pixels (see the constructor) moved the device: the view too.
    view_ = view.translated(offset_);
}

void QtDrawTarget::CollectCutStrokes(std::vector<QRect>* out, int longest) {
    cutStrokes_ = out;
    longest_ = longest;
}

void QtDrawTarget::CutStroke(const QRectF& box) {
    if (cutStrokes_ == nullptr) return;
    // The stroke's pixels and those its width and smoothing touch around them.
    const int reach = 1 + std::max(1, static_cast<int>(std::ceil(penWidth_)));
    const QRect r = box.toAlignedRect().adjusted(-reach, -reach, reach, reach);
    const QRect device(QPoint(0, 0), QSize(p_.device()->width(), p_.device()->height()));
    if (r.width() >= longest_ || r.height() >= longest_ ||
        !device.adjusted(reach + 1, reach + 1, -reach - 1, -reach - 1).contains(r))
        cutStrokes_->push_back(r);
}

bool QtDrawTarget::ViewArea(float& left, float& top, float& width, float& height) const {
    if (view_ == device_) {
        left = static_cast<float>(sheet_.left());
        top = static_cast<float>(sheet_.top());
        width = static_cast<float>(sheet_.width());
        height = static_cast<float>(sheet_.height());
        return true;
    }
    left = static_cast<float>(sheet_.left() + (view_.left() - device_.left()) / sx_);
    top = static_cast<float>(sheet_.top() + (view_.top() - device_.top()) / sy_);
    width = static_cast<float>(view_.width() / sx_);
    height = static_cast<float>(view_.height() / sy_);
    return true;
}

namespace {

// A distance in pixels cut to whole 2^-32 pixels: added to a whole number of pixels (of a
// device far smaller than 2^20 pixels) it is exact, so a point moves by exactly as many pixels
// as the device's corner.
double WholeFraction(double v) {
    constexpr double k = 4294967296.0;  // 2^32
    // Adding and taking off 1.5 x 2^52 rounds to a whole number (to the nearest, as the
    // arithmetic does) any value of less than 2^51.
    constexpr double round = 6755399441055744.0;
    const double n = v * k;
    if (!(std::fabs(n) < 2251799813685248.0)) return v;  // 2^51: no pixel this far
    return (n + round - round) / k;
}

}  // namespace

QPointF QtDrawTarget::Map(float x, float y) const {
    return {device_.left() + WholeFraction((x - sheet_.left()) * sx_),
            device_.top() + WholeFraction((y - sheet_.top()) * sy_)};
}

QPen QtDrawTarget::Pen(int32_t colour, int32_t style) const {
    QPen pen(DrawColour(colour));
    pen.setWidthF(penWidth_);
    pen.setCapStyle(Qt::FlatCap);
    // A pen wider than a pixel turns a box's corners whole (a bevel would cut them off).
    if (penWidth_ > 1) pen.setJoinStyle(Qt::MiterJoin);
    switch (style) {
        case kStyleDash:
            pen.setStyle(Qt::DashLine);
            break;
        case kStyleDot:
            pen.setStyle(Qt::DotLine);
            break;
        case 3:
            pen.setStyle(Qt::DashDotLine);
            break;
        case 4:
            pen.setStyle(Qt::DashDotDotLine);
            break;
        case 5:
            pen.setStyle(Qt::NoPen);
            break;
        default:
            pen.setStyle(Qt::SolidLine);
            pen.setCapStyle(Qt::SquareCap);
            break;
    }
    return pen;
}

float QtDrawTarget::DevicePoints() const {
    return (FontSize() > 0 ? FontSize() : 1) * static_cast<float>(textScale_);
}

const QFont& QtDrawTarget::Font() {
    if (kept_) return Face().font;
    const float pt = DevicePoints();
    if (pt != fontPt_) {
        font_ = SheetFont(pt);
        metrics_.emplace(font_, p_.device());
        fontPt_ = pt;
    }
    return font_;
}

const QFontMetricsF& QtDrawTarget::Metrics() {
    if (kept_) return Face().metrics;
    Font();
    return *metrics_;
}

FontFace& QtDrawTarget::Face() {
    const float pt = DevicePoints();
    FaceStore& store = FaceStore::Get();
    if (face_ == nullptr || pt != facePt_ || faceGeneration_ != store.Generation()) {
        face_ = &store.Face(pt, p_.device(), dpiX_, dpiY_);
        facePt_ = pt;
        faceGeneration_ = store.Generation();
    }
    return *face_;
}

float QtDrawTarget::TextWidth(const std::string& text) {
    double w = 0;
    if (kept_) {
        w = KeptWidth(Face(), text, p_.device());
    } else {
        w = PlainWidth(Metrics(), text);
    }
    return static_cast<float>(w / sx_);
}

float QtDrawTarget::TextHeight(const std::string& text) {
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    const double height = kept_ ? Face().lineHeight : Metrics().height();
    return static_cast<float>(height * static_cast<double>(lines) / sy_);
}

namespace {

// The font of `pt` points laid out without hinting on paper of 1440 dots an inch, where a
// pixel is a twip: its extents follow the font's design, not a device's rounding.
const QFontMetricsF& PaperMetrics(float pt) {
    static const QImage paper = [] {
        QImage i(1, 1, QImage::Format_ARGB32);
        const int dotsPerMeter = static_cast<int>(std::lround(1440 / 0.0254));
        i.setDotsPerMeterX(dotsPerMeter);
        i.setDotsPerMeterY(dotsPerMeter);
        return i;
    }();
    static float keptPt = -1;
    static std::optional<QFontMetricsF> kept;
    if (pt != keptPt || !kept) {
        QFont f = SheetFont(pt);
        f.setHintingPreference(QFont::PreferNoHinting);
        kept.emplace(f, &paper);
        keptPt = pt;
    }
    return *kept;
}

}  // namespace

double QtDrawTarget::PaperTwipsPerSheetTwip() const {
    // The device's pixels of a sheet twip over those of a twip of paper at its resolution and
    // the screen's scale: the drawing's zoom, which sizes the sheet's texts.
    const double dpi = p_.device() != nullptr ? p_.device()->logicalDpiY() : 96;
    const double paper = textScale_ * (dpi > 0 ? dpi : 96) / 1440;
    return paper > 0 ? sx_ / paper : 1;
}

float QtDrawTarget::SheetTextWidth(const std::string& text) {
    const double w = PlainWidth(PaperMetrics(FontSize() > 0 ? FontSize() : 1), text);
    return static_cast<float>(w / PaperTwipsPerSheetTwip());
}

float QtDrawTarget::SheetTextHeight(const std::string& text) {
    const auto lines = std::count(text.begin(), text.end(), '\n') + 1;
    const double h = PaperMetrics(FontSize() > 0 ? FontSize() : 1).height();
    return static_cast<float>(h * static_cast<double>(lines) / PaperTwipsPerSheetTwip());
}

void QtDrawTarget::UseTextPen() {
    // Text takes the colour of the pen. A solid pen one pixel wide is the painter's pen of
    // that colour: kept while strokes in the text colour follow texts.
    const int32_t c = ForeColor();
    if (textPen_ && c == textColour_) return;
    FlushText();
    if (penWidth_ == 1) {
        UsePen(c, kStyleSolid);
    } else {
        p_.setPen(DrawColour(c));
        penSet_ = false;
    }
    textPen_ = true;
    textColour_ = c;
    textRgb_ = DrawColour(c).rgba();
}

void QtDrawTarget::UseFont(const QFont& f) {
    if (p_.font() != f) p_.setFont(f);
}

void QtDrawTarget::FlushPoints() {
    if (points_.empty()) return;
    FlushText();
    Smooth(false);
    UsePen(pointsColour_, kStyleSolid);
    p_.drawPoints(points_.data(), static_cast<int>(points_.size()));
    points_.clear();
}

int QtDrawTarget::WideFirst(double v) const {
    // The first pixel whose centre lies after v less half the pen's width (as the stroke of a
    // point of a wide pen sets them).
    return static_cast<int>(std::floor(v - (wide_ + 1) / 2.0)) + 1;
}

QRect QtDrawTarget::WidePoint(const QPointF& at) const {
    return {WideFirst(at.x()), WideFirst(at.y()), wide_, wide_};
}

void QtDrawTarget::DoPoint(float x, float y, int32_t colour) {
    if (Recorded(DrawnCalls::Op::Point, x, y, 0, 0, colour)) return;
    FlushText();
    if (wide_ > 0) {
        FlushPoints();
        if (DrawStyle() == 5) return;  // no pen
        const QRect r = WidePoint(Map(x, y));
        if (inside_.contains(QRectF(r)))
            FillPixels(r, DrawColour(colour));
        else
            p_.fillRect(r, DrawColour(colour));
        return;
    }
    // The plain path draws every point by itself.
    if (!kept_ || DrawStyle() != kStyleSolid) {
        FlushPoints();
        Smooth(false);
        UsePen(colour, DrawStyle());
        p_.drawPoint(Map(x, y));
        return;
    }
    if (!points_.empty() && colour != pointsColour_) FlushPoints();
    pointsColour_ = colour;
    points_.push_back(Map(x, y));
    if (points_.size() >= 8192) FlushPoints();
}

void QtDrawTarget::PointGrid(double x0, double y0, double x1, double y1, double step,
                             int32_t colour) {
    FlushText();
    // Beyond it PSet refuses a coordinate; such a grid takes the plain loop and its fault.
    constexpr double kFar = 1e9;
    const auto near = [](double v) { return std::isfinite(v) && std::fabs(v) <= kFar; };
    if (!kept_ || DrawStyle() != kStyleSolid || !(step > 0) || !near(x0) || !near(y0) ||
        !near(x1) || !near(y1)) {
        DrawTarget::PointGrid(x0, y0, x1, y1, step, colour);
        return;
    }
    if (recording_ != nullptr) {
        // Recorded whole; the current position is left where the points would leave it.
        const double d[5] = {x0, y0, x1, y1, step};
        Recorded(DrawnCalls::Op::Grid, 0, 0, 0, 0, colour, d);
        float lastX = 0, lastY = 0;
        bool anyX = false, anyY = false;
        for (double a = x0; a <= x1; a += step, anyX = true) lastX = static_cast<float>(a);
        for (double a = y0; a <= y1; a += step, anyY = true) lastY = static_cast<float>(a);
        if (anyX && anyY) SetCurrent(lastX, lastY);
        return;
    }
    // The points PSet would set, mapped the same way. A point's x gives its column and its y
    // its row, so every column of the grid has its dots in the same rows: one row of dots,
    // an image the device's width, is set at each of those rows (a grid in view at a small
    // zoom has over a hundred thousand dots, which the painter would set one by one). A
    // point falls in the pixel its coordinates round to, and is left out at exactly half a
    // pixel before the device's first.
    FlushPoints();
    const int width = deviceEnd_.x();
    const int height = deviceEnd_.y();
    // A wide pen's dot is a square of pixels from its first (WidePoint), kept where any of
    // it falls on the device. kOff: no pixel on the device.
    const int side = std::max(1, wide_);
    constexpr int kOff = std::numeric_limits<int>::min();
    const auto pixel = [&](double v, int size) {
        if (wide_ > 0) {
            const int first = WideFirst(v);
            return first + wide_ > 0 && first < size ? first : kOff;
        }
        const double r = std::floor(v + 0.5);
        return v > -0.5 && r < size ? static_cast<int>(r) : kOff;
    };
    // The pixels of the points from a0 to a1 along one axis, and the last point (if any).
    struct Axis {
        std::vector<int> pixels;
        float last = 0;
        bool any = false;
    };
    const auto axis = [&](double a0, double a1, double deviceAt, double sheetAt, double scale,
                          int size) {
        Axis out;
        for (double a = a0; a <= a1; a += step) {
            const auto fa = static_cast<float>(a);
            const int at = pixel(deviceAt + WholeFraction((fa - sheetAt) * scale), size);
            if (at != kOff) out.pixels.push_back(at);
            out.last = fa;
            out.any = true;
        }
        return out;
    };
    const Axis xs = axis(x0, x1, device_.left(), sheet_.left(), sx_, width);
    const Axis ys = axis(y0, y1, device_.top(), sheet_.top(), sy_, height);
    const std::vector<int>& columns = xs.pixels;
    const std::vector<int>& rows = ys.pixels;
    if (!columns.empty() && !rows.empty()) {
        const auto [lo, hi] = std::minmax_element(columns.begin(), columns.end());
        // A wide pen's row of dots is `side` pixels tall, each of its lines the same.
        QImage line(*hi - *lo + side, side, QImage::Format_ARGB32_Premultiplied);
        line.fill(Qt::transparent);
        auto* px = reinterpret_cast<QRgb*>(line.scanLine(0));
        const QRgb dot = DrawColour(colour).rgba();  // opaque: it replaces what is under it
        for (const int c : columns) std::fill_n(px + (c - *lo), side, dot);
        for (int k = 1; k < side; ++k)
            std::copy_n(px, line.width(), reinterpret_cast<QRgb*>(line.scanLine(k)));
        for (const int r : rows) p_.drawImage(QPoint(*lo, r), line);
    }
    if (xs.any && ys.any) SetCurrent(xs.last, ys.last);
}

void QtDrawTarget::DoLine(float x1, float y1, float x2, float y2, int32_t colour) {
    if (Recorded(DrawnCalls::Op::Line, x1, y1, x2, y2, colour)) return;
    FlushText();
    FlushPoints();
    Smooth(true);
    UsePen(colour, DrawStyle());
    const QPointF a = Map(x1, y1), b = Map(x2, y2);
    if ((a.x() != b.x() && a.y() != b.y()) || (DrawStyle() != kStyleSolid && DrawStyle() != 6))
        CutStroke(QRectF(a, b).normalized());
    if (Outside(QRectF(a, b).normalized())) return;
    if (wide_ > 0) {
        // The painter draws a wide pen's line as a line cut at its clip first, so that its
        // pixels depend on the clip and on where the device's edges cut it (a picture drawn in
        // parts, or moved, would differ from one drawn whole); the same stroke filled as an
        // outline does not. A solid line is its rectangle, half the width beyond each end (a
        // square cap); other styles go through the stroker (a path of more than one segment).
        line_.clear();
        if (DrawStyle() == kStyleSolid || DrawStyle() == 6) {
            const QPointF d = b - a;
            const double len = std::hypot(d.x(), d.y());
            const double h = wide_ / 2.0;
            const QPointF u = len > 0 ? d * (h / len) : QPointF(h, 0);
            const QPointF n(-u.y(), u.x());
            const QPointF corners[4] = {a - u + n, b + u + n, b + u - n, a - u - n};
            // Away from the device's edges on an image: the outline's kept coverage.
            if (bits_ != nullptr && rgb32_ &&
                inside_.contains(
                    QRectF(a, b).normalized().adjusted(-wide_, -wide_, wide_, wide_)) &&
                LineMasks::Get().Blend(corners, DrawColour(colour).rgb(), bits_, bytesPerLine_,
                                       pixelClip_))
                return;
            line_.moveTo(corners[0]);
            line_.lineTo(corners[1]);
            line_.lineTo(corners[2]);
            line_.lineTo(corners[3]);
            line_.closeSubpath();
            p_.fillPath(line_, DrawColour(colour));
        } else {
            line_.moveTo(a);
            line_.lineTo((a + b) / 2);
            line_.lineTo(b);
            UseBrush(Qt::NoBrush);
            p_.drawPath(line_);
        }
        return;
    }
    p_.drawLine(a, b);
}

void QtDrawTarget::FillPixels(const QRect& r, const QColor& c) {
    // An opaque colour over the pixels sets them to it, as the painter's fill does.
    if (bits_ == nullptr || c.alpha() != 255) {
        p_.fillRect(r, c);
        return;
    }
    const QRect in = r & pixelClip_;
    if (in.isEmpty()) return;
    // A small box's rows are asked for together (a large fill streams through its rows).
    constexpr int kMostRowsAskedFor = 64;
    if (in.height() > 1 && in.height() <= kMostRowsAskedFor)
        PrefetchRows(bits_ + in.top() * bytesPerLine_ + 4 * in.left(), bytesPerLine_,
                     4 * in.width(), in.height());
    // The first row set pixel by pixel, the others copied from it.
    const auto row = [&](int y) {
        return reinterpret_cast<uint32_t*>(bits_ + y * bytesPerLine_) + in.left();
    };
    std::fill_n(row(in.top()), in.width(), c.rgb());
    for (int y = in.top() + 1; y <= in.bottom(); ++y)
        std::memcpy(row(y), row(in.top()), sizeof(uint32_t) * static_cast<size_t>(in.width()));
}

QtDrawTarget::BoxWay QtDrawTarget::PlanBox(const QRectF& box, int32_t colour, bool filled,
                                           BoxFills& fills) {
    if (Outside(box)) return BoxWay::Outside;
    // A box over the whole device (the clearing of the view, a page larger than the view):
    // the centre of every pixel lies inside it, and its outline is either in the fill's own
    // colour or a pixel or more beyond the device, so the box sets every pixel to its fill.
    const bool solid = DrawStyle() == kStyleSolid || DrawStyle() == 6;
    if (kept_ && (penWidth_ == 1 || wide_ > 0) && solid) {
        // The outline reaches half its width and the centre of a pixel beyond the box.
        const double out = (std::max(1, wide_) + 1) / 2.0;
        const bool over = box.left() <= whole_.left() && box.top() <= whole_.top() &&
                          box.right() >= whole_.right() && box.bottom() >= whole_.bottom();
        const bool beyond = box.left() <= whole_.left() - out && box.top() <= whole_.top() - out &&
                            box.right() >= whole_.right() + out &&
                            box.bottom() >= whole_.bottom() + out;
        if ((filled && over) || (!filled && beyond)) return BoxWay::WholeView;
    }
    // A solid outline one pixel wide sets the pixels its edges' coordinates fall in, and its
    // fill those whose centres lie inside: for a box of at least two pixels each way, away
    // from the device's edges (where the painter cuts the outline before stroking it), the
    // same pixels are set by filling whole-pixel rectangles, many times faster.
    // A wider solid pen sets the pixels whose centres lie in its band around the box's edges
    // (edges cut to the stroker's 64ths; see WideOutlineCells), or, where an edge falls on a
    // half 64th, those its stroke was seen to set (TiedOutlines). Its stroke is filled, not
    // cut, at the device's edges and a clip: on an image its cells are set there too, cut to
    // the pixels the painter may set.
    std::optional<OutlineCells> wideCells;
    if (kept_ && wide_ > 0 && solid && box.width() >= 2 && box.height() >= 2 &&
        (inside_.contains(box) || bits_ != nullptr)) {
        wideCells = WideOutlineCells(box, wide_);
        if (!wideCells)
            wideCells =
                TiedOutlines::Get().Cells(box, wide_, [&] { return Pen(colour, DrawStyle()); });
    }
    if (!(kept_ && penWidth_ == 1 && solid && box.width() >= 2 && box.height() >= 2 &&
          inside_.contains(box)) &&
        !wideCells)
        return BoxWay::Other;
    fills.count = 0;
    const auto add = [&](const QRect& r, const QColor& c) {
        fills.rect[fills.count] = r;
        fills.colour[fills.count] = c;
        ++fills.count;
    };
    const auto cell = [](double v) { return static_cast<int>(std::floor(v)); };
    const auto centre = [](double v) { return static_cast<int>(std::ceil(v - 0.5)); };
    if (filled || FillStyle() == kFillSolid) {
        const int l = centre(box.left()), t = centre(box.top());
        const int r = centre(box.right()), b = centre(box.bottom());
        if (r > l && b > t)
            add(QRect(l, t, r - l, b - t), DrawColour(filled ? colour : FillColor()));
    }
    const QColor c = DrawColour(colour);
    if (wideCells) {
        const OutlineCells& o = *wideCells;
        const auto band = [&](int left, int right, int top, int bottom) {
            if (right >= left && bottom >= top)
                add(QRect(left, top, right - left + 1, bottom - top + 1), c);
        };
        if (o.inner.left() > o.inner.right() || o.inner.top() > o.inner.bottom()) {
            band(o.outer.left(), o.outer.right(), o.outer.top(), o.outer.bottom());
            return BoxWay::Fills;
        }
        band(o.outer.left(), o.outer.right(), o.outer.top(), o.inner.top() - 1);
        band(o.outer.left(), o.outer.right(), o.inner.bottom() + 1, o.outer.bottom());
        band(o.outer.left(), o.inner.left() - 1, o.inner.top(), o.inner.bottom());
        band(o.inner.right() + 1, o.outer.right(), o.inner.top(), o.inner.bottom());
        return BoxWay::Fills;
    }
    const int l = cell(box.left()), t = cell(box.top());
    const int r = cell(box.right()), b = cell(box.bottom());
    add(QRect(l, t, r - l + 1, 1), c);
    add(QRect(l, b, r - l + 1, 1), c);
    if (b - t > 1) {
        add(QRect(l, t + 1, 1, b - t - 1), c);
        add(QRect(r, t + 1, 1, b - t - 1), c);
    }
    return BoxWay::Fills;
}

void QtDrawTarget::DoBox(float x1, float y1, float x2, float y2, int32_t colour, bool filled) {
    if (Recorded(filled ? DrawnCalls::Op::FilledBox : DrawnCalls::Op::Box, x1, y1, x2, y2, colour))
        return;
    FlushText();
    const QRectF box = QRectF(Map(x1, y1), Map(x2, y2)).normalized();
    const int32_t style = DrawStyle();
    BoxFills fills;
    switch (PlanBox(box, colour, filled, fills)) {
        case BoxWay::Outside:
            if (style != kStyleSolid && style != 6 && style != 5) CutStroke(box);
            return;
        case BoxWay::WholeView:
            FlushPoints();
            if (filled)
                p_.fillRect(whole_, DrawColour(colour));
            else if (FillStyle() == kFillSolid)
                p_.fillRect(whole_, DrawColour(FillColor()));
            return;
        case BoxWay::Fills:
            FlushPoints();
            for (int k = 0, piece = 0; k < fills.count; ++k) {
                if ((fillsHidden_ & (1u << k)) != 0) continue;
                if (fillPieces_ == nullptr) {
                    FillPixels(fills.rect[k], fills.colour[k]);
                    continue;
                }
                for (; !fillPieces_[piece].isNull(); ++piece)
                    FillPixels(fillPieces_[piece], fills.colour[k]);
                ++piece;
            }
            return;
        case BoxWay::Other:
            break;
    }
    // A patterned outline one pixel wide, away from the device's edges, sets its pixels as
    // solid points: the pixels its stroke sets, batched with other points.
    if (style != kStyleSolid && style != 6 && style != 5) CutStroke(box);
    if (kept_ && penWidth_ == 1 && !filled && FillStyle() != kFillSolid && style >= kStyleDash &&
        style <= 4 && inside_.contains(box)) {
        QPoint at;
        if (const std::vector<QPoint>* set = PatternOutlines::Get().Pixels(
                box, style, [&] { return Pen(colour, style); }, at)) {
            if (!points_.empty() && colour != pointsColour_) FlushPoints();
            pointsColour_ = colour;
            for (const QPoint& q : *set) points_.emplace_back(at + q);
            if (points_.size() >= 8192) FlushPoints();
            return;
        }
    }
    // A wide pen's patterned outline: its stroke's pixels, set straight into the image in the
    // pen's colour (cut to the pixels the painter may set, as its fill is).
    if (kept_ && wide_ > 0 && bits_ != nullptr && !filled && FillStyle() != kFillSolid &&
        style >= kStyleDash && style <= 4) {
        QPoint at;
        if (const std::vector<PixelRun>* runs = PatternOutlines::Get().WidePixels(
                box, style, wide_, [&] { return Pen(colour, style); }, at)) {
            FlushPoints();
            const uint32_t v = DrawColour(colour).rgb();
            // The stroke's pixels lie within the pen's width around the box.
            const int reach = 2 * wide_ + 1;
            const bool within =
                pixelClip_.contains(box.toAlignedRect().adjusted(-reach, -reach, reach, reach));
            for (const PixelRun& r : *runs) {
                const int y = at.y() + r.y;
                int from = at.x() + r.x, to = from + r.n - 1;
                if (!within) {
                    if (y < pixelClip_.top() || y > pixelClip_.bottom()) continue;
                    from = std::max(from, pixelClip_.left());
                    to = std::min(to, pixelClip_.right());
                }
                auto* row = reinterpret_cast<uint32_t*>(bits_ + y * bytesPerLine_);
                for (int x = from; x <= to; ++x) row[x] = v;
            }
            return;
        }
    }
    FlushPoints();
    // Any other outline is stroked by itself: the painter's stroker carries a box's last
    // direction over to the next box of one call, which changes the corners of a box of no
    // size (and so the pixels) against a box stroked alone.
    Smooth(false);
    UsePen(colour, DrawStyle());
    if (filled)
        UseBrush(DrawColour(colour));
    else if (FillStyle() == kFillSolid)
        UseBrush(DrawColour(FillColor()));
    else
        UseBrush(Qt::NoBrush);
    p_.drawRect(box);
    UseBrush(Qt::NoBrush);
}

bool QtDrawTarget::BoxCoversView(float x1, float y1, float x2, float y2) const {
    // A pixel is filled when its centre lies inside: a box one pixel beyond every edge of
    // the device fills them all.
    const QRectF r = QRectF(Map(x1, y1), Map(x2, y2)).normalized();
    return kept_ && r.left() <= view_.left() - 1 && r.top() <= view_.top() - 1 &&
           r.right() >= view_.right() + 1 && r.bottom() >= view_.bottom() + 1;
}

void QtDrawTarget::DoArc(float cx, float cy, float rx, float ry, int32_t colour, double startRad,
                         double spanRad) {
    const double d[5] = {startRad, spanRad, 0, 0, 0};
    if (Recorded(DrawnCalls::Op::Arc, cx, cy, rx, ry, colour, d)) return;
    FlushText();
    FlushPoints();
    const QPointF c = Map(cx, cy);
    const QRectF r(c.x() - rx * sx_, c.y() - ry * sy_, 2 * rx * sx_, 2 * ry * sy_);
    CutStroke(r);
    if (Outside(r)) return;
    QPainterPath path;
    path.arcMoveTo(r, startRad * kRadToDeg);
    path.arcTo(r, startRad * kRadToDeg, spanRad * kRadToDeg);
    Smooth(true);
    UsePen(colour, DrawStyle());
    UseBrush(Qt::NoBrush);
    p_.drawPath(path);
}

void QtDrawTarget::DoText(float x, float y, const std::string& text) {
    if (Recorded(DrawnCalls::Op::Text, x, y, 0, 0, 0, nullptr, &text)) return;
    FlushPoints();
    const QPointF at = Map(x, y);
    if (!kept_) {
        const QFont& f = Font();
        const QFontMetricsF& fm = *metrics_;
        UseFont(f);
        UseTextPen();
        double line = 0;
        for (const QString& s : QString::fromStdString(text).split(QLatin1Char('\n'))) {
            p_.drawText(QPointF(at.x(), at.y() + line + fm.ascent()), s);
            line += fm.height();
        }
        return;
    }
    FontFace& face = Face();
    const FontFace::Kept& k =
        keptText_ != nullptr ? *keptText_->kept : LaidOut(face, text, p_.device());
    UseTextPen();
    // Glyphs go straight into the image's pixels where the painter would set them by the
    // plain blend.
    const bool direct =
        glyphMasks_ && bits_ != nullptr && rgb32_ && p_.testRenderHint(QPainter::TextAntialiasing);
    EachRun(face, k, at, [&](const FontFace::Run& r, QPointF origin) {
        const QRawFont& font = face.fonts[r.font];
        if (GlyphMasks* masks = direct ? face.Masks(r.font) : nullptr) {
            FlushText();
            for (uint32_t g = 0; g < r.count; ++g) {
                if (glyphsHidden_ != nullptr && glyphsHidden_[r.first + g] != 0) continue;
                const FontFace::Glyph& kg = k.glyphs[r.first + g];
                const QPointF place = origin + QPointF(kg.x, kg.y);
                if (masks->Blend(kg.index, place.x(), place.y(), textRgb_, bits_, bytesPerLine_,
                                 pixelClip_)) {
                    ++glyphsSet_;
                    continue;
                }
                glyphFont_ = font;
                glyphIndexes_.push_back(kg.index);
                glyphPlaces_.push_back(place);
                FlushText();  // in its turn: a later glyph may overlap it
            }
            return;
        }
        if (!glyphIndexes_.empty() && !(glyphFont_ == font)) FlushText();
        if (glyphIndexes_.empty()) glyphFont_ = font;
        // The painter adds a run's origin to each glyph's place; so does this.
        for (uint32_t g = 0; g < r.count; ++g) {
            const FontFace::Glyph& kg = k.glyphs[r.first + g];
            glyphIndexes_.push_back(kg.index);
            glyphPlaces_.push_back(origin + QPointF(kg.x, kg.y));
        }
    });
}

void QtDrawTarget::FlushText() {
    if (glyphIndexes_.empty()) return;
    glyphRun_.setRawFont(glyphFont_);
    glyphRun_.setRawData(glyphIndexes_.data(), glyphPlaces_.data(),
                         static_cast<int>(glyphIndexes_.size()));
    p_.drawGlyphRun(QPointF(0, 0), glyphRun_);
    glyphIndexes_.clear();
    glyphPlaces_.clear();
}

void DrawnCalls::Clear() {
    calls_.clear();
    items_.clear();
    texts_.clear();
    numbers_.clear();
}

bool DrawnCalls::SameCall(const DrawnCalls& a, size_t i, const DrawnCalls& b, size_t j) {
    const Call& x = a.calls_[i];
    const Call& y = b.calls_[j];
    if (!(x.op == y.op && x.drawStyle == y.drawStyle && x.fillStyle == y.fillStyle &&
          x.colour == y.colour && x.fillColour == y.fillColour && x.foreColour == y.foreColour &&
          x.fontSize == y.fontSize && x.x1 == y.x1 && x.y1 == y.y1 && x.x2 == y.x2 &&
          x.y2 == y.y2 && x.bytes == y.bytes))
        return false;
    if (x.op == Op::Text) return a.texts_.compare(x.at, x.bytes, b.texts_, y.at, y.bytes) == 0;
    if (x.op == Op::Arc || x.op == Op::Grid)
        return std::memcmp(&a.numbers_[x.at], &b.numbers_[y.at], sizeof(double) * kNumbers) == 0;
    return true;
}

void QtDrawTarget::RecordInto(DrawnCalls* into) {
    FlushText();
    FlushPoints();
    recording_ = kept_ ? into : nullptr;
}

void QtDrawTarget::BeginItem(int32_t kind, int32_t index) {
    if (recording_ != nullptr)
        recording_->items_.push_back(
            {kind, index, static_cast<uint32_t>(recording_->calls_.size())});
}

bool QtDrawTarget::Recorded(DrawnCalls::Op op, float x1, float y1, float x2, float y2,
                            int32_t colour, const double* d, const std::string* text) {
    if (recording_ == nullptr) return false;
    using Op = DrawnCalls::Op;
    DrawnCalls& r = *recording_;
    if (r.items_.empty()) r.items_.push_back({-1, 0, 0});
    // A large sheet's redraw records tens of thousands of calls: room for a good many is set
    // aside at once (its pages are only used as calls fill them), so that the record is not
    // copied to new pages again and again as it grows.
    constexpr size_t kFirstRoom = size_t{1} << 16;
    if (r.calls_.capacity() < kFirstRoom) r.calls_.reserve(kFirstRoom);
    DrawnCalls::Call c;
    c.op = op;
    c.x1 = x1;
    c.y1 = y1;
    c.x2 = x2;
    c.y2 = y2;
    c.colour = colour;
    // Only the state the call draws with: a change of another leaves it alike.
    if (op != Op::Text && op != Op::Grid) c.drawStyle = static_cast<int8_t>(DrawStyle());
    if (op == Op::Box) {
        c.fillStyle = static_cast<int8_t>(FillStyle());
        c.fillColour = FillColor();
    }
    if (d != nullptr) {
        c.at = static_cast<uint32_t>(r.numbers_.size());
        r.numbers_.insert(r.numbers_.end(), d, d + DrawnCalls::kNumbers);
    }
    if (text != nullptr) {
        c.fontSize = FontSize();
        c.foreColour = ForeColor();
        c.at = static_cast<uint32_t>(r.texts_.size());
        c.bytes = static_cast<uint32_t>(text->size());
        r.texts_ += *text;
    }
    r.calls_.push_back(c);
    return true;
}

void QtDrawTarget::TakeState(const DrawnCalls::Call& c) {
    using Op = DrawnCalls::Op;
    if (c.op == Op::Text) {
        SetFontSize(c.fontSize);
        SetForeColor(c.foreColour);
        return;
    }
    if (c.op != Op::Grid) SetDrawStyle(c.drawStyle);
    if (c.op == Op::Box) {
        SetFillStyle(c.fillStyle);
        SetFillColor(c.fillColour);
    }
}

void QtDrawTarget::Draw(const DrawnCalls& calls, const DrawnCalls::Call& c) {
    using Op = DrawnCalls::Op;
    TakeState(c);
    switch (c.op) {
        case Op::Point:
            DoPoint(c.x1, c.y1, c.colour);
            break;
        case Op::Line:
            DoLine(c.x1, c.y1, c.x2, c.y2, c.colour);
            break;
        case Op::Box:
        case Op::FilledBox:
            DoBox(c.x1, c.y1, c.x2, c.y2, c.colour, c.op == Op::FilledBox);
            break;
        case Op::Arc:
            DoArc(c.x1, c.y1, c.x2, c.y2, c.colour, calls.numbers_[c.at], calls.numbers_[c.at + 1]);
            break;
        case Op::Text:
            text_.assign(calls.texts_, c.at, c.bytes);
            DoText(c.x1, c.y1, text_);
            break;
        case Op::Grid: {
            const double* d = &calls.numbers_[c.at];
            PointGrid(d[0], d[1], d[2], d[3], d[4], c.colour);
            break;
        }
    }
}

QRectF QtDrawTarget::Reach(const DrawnCalls& calls, const DrawnCalls::Call& c) {
    using Op = DrawnCalls::Op;
    // A stroke's pen and smoothing reach this far beyond its geometry.
    const double pen = std::max(1.0, penWidth_) + 2;
    const auto around = [pen](const QRectF& r) { return r.adjusted(-pen, -pen, pen, pen); };
    switch (c.op) {
        case Op::Point:
            return around(QRectF(Map(c.x1, c.y1), QSizeF(0, 0)));
        case Op::Line:
        case Op::Box:
        case Op::FilledBox:
            return around(QRectF(Map(c.x1, c.y1), Map(c.x2, c.y2)).normalized());
        case Op::Arc: {
            const QPointF m = Map(c.x1, c.y1);
            const double rx = std::fabs(c.x2 * sx_), ry = std::fabs(c.y2 * sy_);
            return around(QRectF(m.x() - rx, m.y() - ry, 2 * rx, 2 * ry));
        }
        case Op::Grid: {
            const double* d = &calls.numbers_[c.at];
            return around(QRectF(Map(static_cast<float>(d[0]), static_cast<float>(d[1])),
                                 Map(static_cast<float>(d[2]), static_cast<float>(d[3])))
                              .normalized());
        }
        case Op::Text: {
            // Its glyphs stand right of and below its place; ink reaches less than a line's
            // height beyond a glyph's place either way.
            TakeState(c);
            FontFace& face = Face();
            text_.assign(calls.texts_, c.at, c.bytes);
            const FontFace::Kept& k = LaidOut(face, text_, p_.device());
            double right = 0;
            uint32_t lines = 1;
            for (const FontFace::Glyph& g : k.glyphs)
                right = std::max(right, static_cast<double>(g.x));
            for (const FontFace::Run& r : k.runs) lines = std::max(lines, r.line + 1);
            const double em = face.lineHeight;
            const QPointF at = Map(c.x1, c.y1);
            return {at.x() - em - pen, at.y() - em - pen, right + 2 * em + 2 * pen,
                    lines * face.lineHeight + 2 * em + 2 * pen};
        }
    }
    return {};
}

QRectF QtDrawTarget::CutRect(const DrawnCalls::Call& c) const {
    using Op = DrawnCalls::Op;
    const bool solid = c.drawStyle == kStyleSolid || c.drawStyle == 6;
    switch (c.op) {
        case Op::Line: {
            const QPointF a = Map(c.x1, c.y1), b = Map(c.x2, c.y2);
            if ((a.x() != b.x() && a.y() != b.y()) || !solid) return QRectF(a, b).normalized();
            return {};
        }
        case Op::Box:
        case Op::FilledBox:
            if (!solid && c.drawStyle != 5)
                return QRectF(Map(c.x1, c.y1), Map(c.x2, c.y2)).normalized();
            return {};
        case Op::Arc: {
            const QPointF m = Map(c.x1, c.y1);
            return {m.x() - c.x2 * sx_, m.y() - c.y2 * sy_, 2 * c.x2 * sx_, 2 * c.y2 * sy_};
        }
        default:
            return {};
    }
}

void QtDrawTarget::CollectCutStrokesOf(const DrawnCalls& calls) {
    for (const DrawnCalls::Call& c : calls.calls_) {
        const QRectF r = CutRect(c);
        if (!r.isNull()) CutStroke(r);
    }
}

void QtDrawTarget::Replay(const DrawnCalls& calls, const QRect* part) {
    const QRectF within = part != nullptr ? QRectF(*part) : QRectF();
    // A replay of all the calls leaves out what later fills set again: where tags crowd one
    // another, their boxes hide most of the texts and boxes drawn before them.
    const Hidden* hidden = part == nullptr ? FindHidden(calls) : nullptr;
    for (size_t i = 0; i < calls.calls_.size(); ++i) {
        const DrawnCalls::Call& c = calls.calls_[i];
        if (part != nullptr && !Reach(calls, c).intersects(within)) continue;
        if (hidden != nullptr) {
            const uint32_t mark = hidden->calls[i];
            if (mark == Hidden::kCallHidden) {
                // Cut strokes are collected as drawing them would.
                const QRectF r = CutRect(c);
                if (!r.isNull()) CutStroke(r);
                continue;
            }
            fillsHidden_ = mark;
            const uint32_t at = hidden->textAt[i];
            glyphsHidden_ = nullptr;
            keptText_ = nullptr;
            if (at != Hidden::kNoText) {
                const HiddenText& text = hidden->texts[at];
                glyphsHidden_ = hidden->glyphs.data() + text.glyphs;
                // Its layout as found, unless kept texts were let go since.
                if (FaceStore::Get().Drops() == hidden->drops) keptText_ = &text;
            }
            const uint32_t pieces = hidden->piecesAt[i];
            fillPieces_ = pieces == Hidden::kNoPieces ? nullptr : hidden->pieces.data() + pieces;
        }
        Draw(calls, c);
    }
    fillsHidden_ = 0;
    glyphsHidden_ = nullptr;
    keptText_ = nullptr;
    fillPieces_ = nullptr;
    FlushText();
    FlushPoints();
}

bool QtDrawTarget::ChangedParts(const DrawnCalls& before, const DrawnCalls& now,
                                std::vector<QRect>& parts) {
    // More changed items than this are drawn afresh whole.
    constexpr size_t kMostChangedParts = 256;
    parts.clear();
    if (before.items_.size() != now.items_.size()) return false;
    const QRect view = view_.toAlignedRect();
    const double most = 0.5 * view.width() * view.height();
    double area = 0;
    std::vector<QRect> changed;
    for (size_t k = 0; k < now.items_.size(); ++k) {
        const DrawnCalls::Item& a = before.items_[k];
        const DrawnCalls::Item& b = now.items_[k];
        if (a.kind != b.kind || a.index != b.index) return false;
        // Calls that pair off one to one: those that differ, before and now; otherwise all
        // of the item's.
        const size_t na = before.End(k) - a.first, nb = now.End(k) - b.first;
        QRectF r;
        for (size_t i = 0; na == nb && i < na; ++i)
            if (!DrawnCalls::SameCall(before, a.first + i, now, b.first + i))
                r |=
                    Reach(before, before.calls_[a.first + i]) | Reach(now, now.calls_[b.first + i]);
        if (na != nb) {
            for (size_t i = a.first; i < before.End(k); ++i) r |= Reach(before, before.calls_[i]);
            for (size_t i = b.first; i < now.End(k); ++i) r |= Reach(now, now.calls_[i]);
        }
        if (r.isNull()) continue;
        const QRect part = r.toAlignedRect() & view;
        if (part.isEmpty()) continue;
        area += static_cast<double>(part.width()) * part.height();
        if (area > most || changed.size() >= kMostChangedParts) return false;
        changed.push_back(part);
    }
    // Parts that meet are drawn as one.
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t a = 0; a < changed.size() && !merged; ++a)
            for (size_t b = a + 1; b < changed.size() && !merged; ++b)
                if (changed[a].intersects(changed[b])) {
                    changed[a] |= changed[b];
                    changed.erase(changed.begin() + static_cast<std::ptrdiff_t>(b));
                    merged = true;
                }
    }
    area = 0;
    for (const QRect& r : changed) area += static_cast<double>(r.width()) * r.height();
    if (area > most) return false;
    parts = std::move(changed);
    return true;
}

}  // namespace nolv
