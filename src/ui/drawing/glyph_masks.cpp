#include "ui/drawing/glyph_masks.h"

#include <QGlyphRun>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "ui/drawing/draw_canvas.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define NOLV_WIDE_BLENDS 1
#endif

namespace nolv {

namespace {

// Fonts larger than this (pixels) are left to the painter, which draws large glyphs as
// outlines.
constexpr double kLargestPixelSize = 40;
// The characters whose glyphs find the places that draw alike and try the blend.
const QString kTrialText = QStringLiteral("W@g8");

// Each 8-bit channel of x times a / 255, rounded as the painter rounds it.
inline uint32_t ChannelsTimes(uint32_t x, uint32_t a) {
    constexpr uint64_t kLanes = 0x00ff00ff00ff00ffull;
    uint64_t t = ((static_cast<uint64_t>(x) | (static_cast<uint64_t>(x) << 24)) & kLanes) * a;
    t = ((t + ((t >> 8) & kLanes) + 0x0080008000800080ull) >> 8) & kLanes;
    return static_cast<uint32_t>(t) | static_cast<uint32_t>(t >> 24);
}

// One pixel: the colour at coverage c over what is there.
inline void BlendPixel(uint32_t& d, uint32_t colour, uint32_t c) {
    if (c == 0) return;
    const uint32_t s = ChannelsTimes(colour, c);
    d = s + ChannelsTimes(d, 255 - (s >> 24));
}

#if defined(__SSE2__)
// x * a / 255 in each 16-bit lane, rounded as ChannelsTimes rounds it (no lane overflows:
// 255 * 255 + 255 + 128 < 65536).
inline __m128i LanesTimes(__m128i x, __m128i a) {
    const __m128i t = _mm_mullo_epi16(x, a);
    return _mm_srli_epi16(
        _mm_add_epi16(t, _mm_add_epi16(_mm_srli_epi16(t, 8), _mm_set1_epi16(0x80))), 8);
}

// Two pixels in 16-bit lanes at coverages a (each pixel's coverage in its four lanes).
inline __m128i BlendTwo(__m128i d, __m128i colour, __m128i a) {
    const __m128i s = LanesTimes(colour, a);
    // Each pixel's alpha (lanes 3 and 7) in all its lanes.
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    return _mm_add_epi16(s, LanesTimes(d, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
}
#endif

#if defined(NOLV_WIDE_BLENDS)
// The same four pixels at a time in 256 bits (two pixels in each half, as BlendTwo).
__attribute__((target("avx2"))) inline __m256i LanesTimes4(__m256i x, __m256i a) {
    const __m256i t = _mm256_mullo_epi16(x, a);
    return _mm256_srli_epi16(
        _mm256_add_epi16(t, _mm256_add_epi16(_mm256_srli_epi16(t, 8), _mm256_set1_epi16(0x80))), 8);
}

// Four pixels at coverages cov[0..3], in colour or, with `black`, in black (whose share at
// coverage a is a in the alpha lane alone).
template <bool black>
__attribute__((target("avx2"))) inline void BlendFour(uint32_t* d, const uint8_t* cov,
                                                      __m256i colour) {
    uint32_t four = 0;
    std::memcpy(&four, cov, 4);
    if (four == 0) return;
    // Each coverage in the four 16-bit lanes of its pixel.
    const __m128i spread =
        _mm_shuffle_epi8(_mm_cvtsi32_si128(static_cast<int>(four)),
                         _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3));
    const __m256i a = _mm256_cvtepu8_epi16(spread);
    auto* at = reinterpret_cast<__m128i*>(d);
    const __m256i px = _mm256_cvtepu8_epi16(_mm_loadu_si128(at));
    __m256i out;
    if constexpr (black) {
        const __m256i alphaLanes =
            _mm256_set1_epi64x(static_cast<long long>(0xFFFF000000000000ull));
        out = _mm256_add_epi16(_mm256_and_si256(a, alphaLanes),
                               LanesTimes4(px, _mm256_sub_epi16(_mm256_set1_epi16(255), a)));
    } else {
        const __m256i s = LanesTimes4(colour, a);
        const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
        out = _mm256_add_epi16(s, LanesTimes4(px, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)));
    }
    const __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi16(out, out), 0x08);
    _mm_storeu_si128(at, _mm256_castsi256_si128(packed));
}

template <bool black>
__attribute__((target("avx2"))) void BlendRowsAvx2(uint32_t* d, qsizetype step, const uint8_t* cov,
                                                   int stride, int n, int rows, uint32_t colour) {
    const __m256i c16 = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(colour)));
    for (int row = 0; row < rows; ++row, d += step, cov += stride) {
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t eight = 0;
            std::memcpy(&eight, cov + i, 8);
            if (eight == 0) continue;
            BlendFour<black>(d + i, cov + i, c16);
            BlendFour<black>(d + i + 4, cov + i + 4, c16);
        }
        if (i + 4 <= n) {
            BlendFour<black>(d + i, cov + i, c16);
            i += 4;
        }
        for (; i < n; ++i) BlendPixel(d[i], colour, cov[i]);
    }
}

__attribute__((target("avx2"))) void BlendRectAvx2(uint32_t* d, qsizetype step, const uint8_t* cov,
                                                   int stride, int n, int rows, uint32_t colour) {
    if (colour == 0xFF000000u)
        BlendRowsAvx2<true>(d, step, cov, stride, n, rows, colour);
    else
        BlendRowsAvx2<false>(d, step, cov, stride, n, rows, colour);
}
#endif

// n pixels of a row at the coverages cov.
void BlendRowPlain(uint32_t* d, const uint8_t* cov, int n, uint32_t colour) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    for (; i + 4 <= n; i += 4) {
        uint32_t four = 0;
        std::memcpy(&four, cov + i, 4);
        if (four == 0) continue;
        __m128i a = _mm_cvtsi32_si128(static_cast<int>(four));
        a = _mm_unpacklo_epi8(a, a);
        a = _mm_unpacklo_epi16(a, a);  // each coverage in four bytes
        auto* at = reinterpret_cast<__m128i*>(d + i);
        const __m128i px = _mm_loadu_si128(at);
        const __m128i lo = BlendTwo(_mm_unpacklo_epi8(px, zero), c16, _mm_unpacklo_epi8(a, zero));
        const __m128i hi = BlendTwo(_mm_unpackhi_epi8(px, zero), c16, _mm_unpackhi_epi8(a, zero));
        _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) BlendPixel(d[i], colour, cov[i]);
}

#if defined(NOLV_WIDE_BLENDS)
// Eight pixels at a time in 512 bits (two pixels in each quarter of it, as BlendTwo).
#define NOLV_AVX512 __attribute__((target("avx512f,avx512bw")))
NOLV_AVX512 inline __m512i LanesTimes8(__m512i x, __m512i a) {
    const __m512i t = _mm512_mullo_epi16(x, a);
    return _mm512_srli_epi16(
        _mm512_add_epi16(t, _mm512_add_epi16(_mm512_srli_epi16(t, 8), _mm512_set1_epi16(0x80))), 8);
}

// Eight pixels at coverages cov[0..7] (not all 0), in colour or, with `black`, in black.
template <bool black>
NOLV_AVX512 inline void BlendEight(uint32_t* d, uint64_t eight, __m512i colour) {
    // Each coverage in the four 16-bit lanes of its pixel.
    const __m256i bytes =
        _mm256_shuffle_epi8(_mm256_set1_epi64x(static_cast<long long>(eight)),
                            _mm256_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4,
                                             4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7));
    const __m512i a = _mm512_cvtepu8_epi16(bytes);
    auto* at = reinterpret_cast<__m256i*>(d);
    const __m512i px = _mm512_cvtepu8_epi16(_mm256_loadu_si256(at));
    __m512i out;
    if constexpr (black) {
        const __m512i alphaLanes = _mm512_set1_epi64(static_cast<long long>(0xFFFF000000000000ull));
        out = _mm512_add_epi16(_mm512_and_si512(a, alphaLanes),
                               LanesTimes8(px, _mm512_sub_epi16(_mm512_set1_epi16(255), a)));
    } else {
        const __m512i s = LanesTimes8(colour, a);
        const __m512i alpha = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(s, 0xFF), 0xFF);
        out = _mm512_add_epi16(s, LanesTimes8(px, _mm512_sub_epi16(_mm512_set1_epi16(255), alpha)));
    }
    _mm256_storeu_si256(at, _mm512_maskz_cvtepi16_epi8(~0u, out));
}

template <bool black>
NOLV_AVX512 void BlendRowsAvx512(uint32_t* d, qsizetype step, const uint8_t* cov, int stride, int n,
                                 int rows, uint32_t colour) {
    const __m512i c16 = _mm512_cvtepu8_epi16(_mm256_set1_epi32(static_cast<int>(colour)));
    const __m256i c4 = _mm256_cvtepu8_epi16(_mm_set1_epi32(static_cast<int>(colour)));
    for (int row = 0; row < rows; ++row, d += step, cov += stride) {
        int i = 0;
        for (; i + 8 <= n; i += 8) {
            uint64_t eight = 0;
            std::memcpy(&eight, cov + i, 8);
            if (eight != 0) BlendEight<black>(d + i, eight, c16);
        }
        // A coverage's rows come in whole fours: the last four of a row in half the width.
        if (i + 4 <= n) {
            BlendFour<black>(d + i, cov + i, c4);
            i += 4;
        }
        for (; i < n; ++i) BlendPixel(d[i], colour, cov[i]);
    }
}

NOLV_AVX512 void BlendRectAvx512(uint32_t* d, qsizetype step, const uint8_t* cov, int stride, int n,
                                 int rows, uint32_t colour) {
    if (colour == 0xFF000000u)
        BlendRowsAvx512<true>(d, step, cov, stride, n, rows, colour);
    else
        BlendRowsAvx512<false>(d, step, cov, stride, n, rows, colour);
}
#undef NOLV_AVX512
#endif

// `rows` rows of n pixels from d (rows `step` pixels apart) at the coverages from cov (rows
// `stride` bytes apart).
void BlendRectPlain(uint32_t* d, qsizetype step, const uint8_t* cov, int stride, int n, int rows,
                    uint32_t colour) {
    for (int row = 0; row < rows; ++row, d += step, cov += stride) BlendRowPlain(d, cov, n, colour);
}

using BlendRectFn = void (*)(uint32_t*, qsizetype, const uint8_t*, int, int, int, uint32_t);

// The form of a way, when the processor runs it.
BlendRectFn FormOf(BlendWay way) {
#if defined(NOLV_WIDE_BLENDS)
    __builtin_cpu_init();
    if (way == BlendWay::Widest)
        way = __builtin_cpu_supports("avx512bw") ? BlendWay::Avx512
              : __builtin_cpu_supports("avx2")   ? BlendWay::Avx2
                                                 : BlendWay::Sse2;
    if (way == BlendWay::Avx512)
        return __builtin_cpu_supports("avx512bw") ? BlendRectAvx512 : nullptr;
    if (way == BlendWay::Avx2) return __builtin_cpu_supports("avx2") ? BlendRectAvx2 : nullptr;
#else
    if (way != BlendWay::Sse2 && way != BlendWay::Widest) return nullptr;
#endif
    return BlendRectPlain;
}

BlendRectFn BlendRect = FormOf(BlendWay::Widest);

}  // namespace

bool GlyphMasksWanted() {
    const char* v = std::getenv("NOLV_GLYPH_MASKS");
    return v == nullptr || (std::strcmp(v, "0") != 0 && std::strcmp(v, "off") != 0);
}

GlyphMasks::GlyphMasks(const QRawFont& font) : font_(font) {}

void GlyphMasks::Draw(QImage& img, const std::vector<quint32>& glyphs,
                      const std::vector<QPointF>& places, QRgb colour, QRgb background,
                      bool smooth) const {
    img.fill(background);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, smooth);
    p.setPen(QColor::fromRgba(colour));
    QGlyphRun run;
    run.setRawFont(font_);
    run.setRawData(glyphs.data(), places.data(), static_cast<int>(glyphs.size()));
    p.drawGlyphRun(QPointF(0, 0), run);
}

bool GlyphMasks::SameCells(const QImage& img, const QPoint& a, const QPoint& b) const {
    for (int y = 0; y < cell_; ++y) {
        const auto* ra = reinterpret_cast<const QRgb*>(img.constScanLine(a.y() + y)) + a.x();
        const auto* rb = reinterpret_cast<const QRgb*>(img.constScanLine(b.y() + y)) + b.x();
        if (std::memcmp(ra, rb, sizeof(QRgb) * static_cast<size_t>(cell_)) != 0) return false;
    }
    return true;
}

GlyphMasks::Mask GlyphMasks::Read(const QImage& img, const QPoint& cell) {
    Mask m;
    int left = cell_, right = -1, top = cell_, bottom = -1;
    for (int y = 0; y < cell_; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(cell.y() + y)) + cell.x();
        for (int x = 0; x < cell_; ++x) {
            const QRgb v = row[x];
            if ((v & 0xFFFFFF) == 0xFFFFFF) continue;
            // A grey ink only: text smoothed per colour channel is not a coverage.
            if (qRed(v) != qGreen(v) || qRed(v) != qBlue(v)) return m;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) {
        m.fit = true;  // a glyph of no ink (a space)
        return m;
    }
    // Ink at a cell's edge may go on beyond it.
    if (left == 0 || top == 0 || right == cell_ - 1 || bottom == cell_ - 1) return m;
    m.dx = left - origin_.x();
    m.dy = top - origin_.y();
    // Rows of whole fours (the blend takes four pixels at a time), the last columns empty.
    m.w = CoverageStride(right - left + 1);
    m.h = bottom - top + 1;
    m.at = pool_.size();
    for (int y = top; y <= bottom; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(cell.y() + y)) + cell.x();
        for (int x = left; x < left + m.w; ++x)
            pool_.push_back(x <= right ? static_cast<uint8_t>(255 - qRed(row[x])) : 0);
    }
    m.fit = true;
    return m;
}

const GlyphMasks::Mask& GlyphMasks::MaskOf(quint32 index, int cx, int cy) {
    const int nx = static_cast<int>(firstX_.size());
    const int ny = static_cast<int>(firstY_.size());
    if (index >= glyphs_.size()) glyphs_.resize(index + 1, -1);
    if (glyphs_[index] < 0) {
        glyphs_[index] = static_cast<int32_t>(slots_.size());
        slots_.resize(slots_.size() + static_cast<size_t>(nx * ny), -1);
    }
    int32_t& slot = slots_[static_cast<size_t>(glyphs_[index] + cy * nx + cx)];
    if (slot < 0) {
        // Drawn at the class's first and last places: where they differ the classes do not
        // hold for this glyph, and it is left to the painter.
        const std::vector<quint32> glyphs{index, index};
        const std::vector<QPointF> places{
            QPointF(origin_.x() + firstX_[cx] / 64.0, origin_.y() + firstY_[cy] / 64.0),
            QPointF(cell_ + origin_.x() + lastX_[cx] / 64.0, origin_.y() + lastY_[cy] / 64.0)};
        QImage img(QSize(2 * cell_, cell_), QImage::Format_RGB32);
        Draw(img, glyphs, places, qRgb(0, 0, 0), qRgb(255, 255, 255), false);
        Mask m = Read(img, QPoint(0, 0));
        if (!SameCells(img, QPoint(0, 0), QPoint(cell_, 0))) m.fit = false;
        slot = static_cast<int32_t>(masks_.size());
        masks_.push_back(m);
    }
    return masks_[static_cast<size_t>(slot)];
}

bool GlyphMasks::Trial() {
    const double size = font_.pixelSize();
    if (!font_.isValid() || !(size > 0 && size <= kLargestPixelSize)) return false;
    const int s = static_cast<int>(std::ceil(size));
    // Room for a glyph of the font's own (an em wide and high, less than half an em before
    // its place and below its baseline); a glyph whose ink reaches a cell's edge is left to
    // the painter.
    cell_ = 2 * s + 8;
    origin_ = QPoint(s / 2 + 4, 3 * s / 2 + 4);
    std::vector<quint32> probes;
    for (const quint32 g : font_.glyphIndexesForString(kTrialText))
        if (g != 0) probes.push_back(g);
    if (probes.empty()) return false;
    const int rows = static_cast<int>(probes.size());

    // Each probe at the 64 places along x, then along y, a cell each, drawn a few places at a
    // time (with the last place before them, to compare the first with) on one image made
    // once: a picture of all 64 would fill megabytes of new pages at a large scale.
    constexpr int kPlacesAtOnce = 8;
    QImage img = PictureImage(QSize((kPlacesAtOnce + 1) * cell_, rows * cell_));
    for (const bool alongX : {true, false}) {
        uint8_t* cls = alongX ? classX_ : classY_;
        std::vector<int>& first = alongX ? firstX_ : firstY_;
        std::vector<int>& last = alongX ? lastX_ : lastY_;
        first.assign(1, 0);
        last.assign(1, 0);
        cls[0] = 0;
        for (int from = 0; from < 64; from += kPlacesAtOnce) {
            // Places `start` to from + kPlacesAtOnce - 1, place k in cell k - start.
            const int start = std::max(0, from - 1);
            std::vector<quint32> glyphs;
            std::vector<QPointF> places;
            for (int r = 0; r < rows; ++r)
                for (int k = start; k < from + kPlacesAtOnce; ++k) {
                    glyphs.push_back(probes[static_cast<size_t>(r)]);
                    places.emplace_back((k - start) * cell_ + origin_.x() + (alongX ? k / 64.0 : 0),
                                        r * cell_ + origin_.y() + (alongX ? 0 : k / 64.0));
                }
            Draw(img, glyphs, places, qRgb(0, 0, 0), qRgb(255, 255, 255), false);
            for (int k = std::max(1, from); k < from + kPlacesAtOnce; ++k) {
                bool same = true;
                for (int r = 0; r < rows && same; ++r)
                    same = SameCells(img, QPoint((k - start) * cell_, r * cell_),
                                     QPoint((k - 1 - start) * cell_, r * cell_));
                if (!same) {
                    first.push_back(k);
                    last.push_back(k);
                }
                cls[k] = static_cast<uint8_t>(first.size() - 1);
                last.back() = k;
            }
        }
    }

    // The blend: the probes at the first place of every class, and two of them overlapping
    // in one run, in colour over colour, black over colour and colour over white, with and
    // without smoothing, against the same set here.
    std::vector<quint32> glyphs;
    std::vector<QPointF> places;
    int col = 0;
    for (size_t cx = 0; cx < firstX_.size(); ++cx)
        for (size_t cy = 0; cy < firstY_.size(); ++cy, ++col)
            for (int r = 0; r < rows; ++r) {
                glyphs.push_back(probes[static_cast<size_t>(r)]);
                places.emplace_back(col * cell_ + origin_.x() + firstX_[cx] / 64.0 + 0.25 / 64,
                                    r * cell_ + origin_.y() + firstY_[cy] / 64.0);
            }
    glyphs.push_back(probes.front());
    places.emplace_back(col * cell_ + origin_.x() + 0.3, origin_.y() + 0.7);
    glyphs.push_back(probes.back());
    places.emplace_back(col * cell_ + origin_.x() + 1.6, origin_.y() + 1.2);
    const QSize area((col + 1) * cell_, rows * cell_);
    const struct {
        QRgb colour, background;
    } pairs[] = {{qRgb(0x30, 0x80, 0xC0), qRgb(0x9A, 0x6B, 0x2E)},
                 {qRgb(0, 0, 0), qRgb(0x9A, 0x6B, 0x2E)},
                 {qRgb(0xC0, 0x10, 0x40), qRgb(255, 255, 255)}};
    state_ = 1;      // Blend works while the trial runs
    img = QImage();  // its pages go back before the two below are made
    QImage mine = PictureImage(area), drawn = PictureImage(area);
    for (const auto& pair : pairs) {
        mine.fill(pair.background);
        const QRect clip(QPoint(0, 0), area);
        for (size_t i = 0; i < glyphs.size(); ++i)
            if (!Blend(glyphs[i], places[i].x(), places[i].y(), pair.colour, mine.bits(),
                       mine.bytesPerLine(), clip))
                return false;
        for (const bool smooth : {false, true}) {
            Draw(drawn, glyphs, places, pair.colour, pair.background, smooth);
            if (drawn != mine) return false;
        }
    }
    return true;
}

bool GlyphMasks::Usable() {
    if (state_ == 0) state_ = Trial() ? 1 : -1;
    return state_ > 0;
}

const GlyphMasks::Mask* GlyphMasks::Place(quint32 index, double x, double y, int& left, int& top) {
    if (state_ <= 0) return nullptr;
    // The painter takes a place in whole 64ths of a pixel, cut toward 0.
    constexpr double kFar = 1e7;
    if (!(std::fabs(x) < kFar && std::fabs(y) < kFar)) return nullptr;
    const auto fx = static_cast<int64_t>(x * 64);
    const auto fy = static_cast<int64_t>(y * 64);
    const Mask& m = MaskOf(index, classX_[fx & 63], classY_[fy & 63]);
    if (!m.fit) return nullptr;
    left = static_cast<int>(fx >> 6) + m.dx;
    top = static_cast<int>(fy >> 6) + m.dy;
    return &m;
}

bool GlyphMasks::Blend(quint32 index, double x, double y, QRgb colour, uchar* bits,
                       qsizetype bytesPerLine, const QRect& clip) {
    if (qAlpha(colour) != 255) return false;
    int left = 0, top = 0;
    const Mask* m = Place(index, x, y, left, top);
    if (m == nullptr) return false;
    BlendCoverage(pool_.data() + m->at, left, top, m->w, m->h, colour, bits, bytesPerLine, clip);
    return true;
}

bool GlyphMasks::InkRect(quint32 index, double x, double y, QRect& ink) {
    int left = 0, top = 0;
    const Mask* m = Place(index, x, y, left, top);
    if (m == nullptr) return false;
    ink = QRect(left, top, m->w, m->h);
    return true;
}

void PrefetchRows(const uchar* first, qsizetype bytesPerLine, int bytes, int rows) {
    // A row's first and last bytes: a glyph's or box's row spans a few cache lines at most.
    for (int r = 0; r < rows; ++r, first += bytesPerLine) {
        __builtin_prefetch(first, 1, 3);
        __builtin_prefetch(first + bytes - 1, 1, 3);
    }
}

bool UseBlendWay(BlendWay way) {
    const BlendRectFn form = FormOf(way);
    if (form != nullptr) BlendRect = form;
    return form != nullptr;
}

int CoverageStride(int w) {
    return (w + 3) & ~3;
}

void BlendCoverage(const uint8_t* coverage, int left, int top, int w, int h, QRgb colour,
                   uchar* bits, qsizetype bytesPerLine, const QRect& clip) {
    const int x0 = std::max(left, clip.left()), x1 = std::min(left + w, clip.right() + 1);
    const int y0 = std::max(top, clip.top()), y1 = std::min(top + h, clip.bottom() + 1);
    if (x1 <= x0 || y1 <= y0) return;
    PrefetchRows(bits + y0 * bytesPerLine + 4 * x0, bytesPerLine, 4 * (x1 - x0), y1 - y0);
    BlendRect(reinterpret_cast<uint32_t*>(bits + y0 * bytesPerLine) + x0,
              bytesPerLine / static_cast<qsizetype>(sizeof(uint32_t)),
              coverage + static_cast<size_t>((y0 - top) * w + (x0 - left)), w, x1 - x0, y1 - y0,
              colour);
}

}  // namespace nolv
