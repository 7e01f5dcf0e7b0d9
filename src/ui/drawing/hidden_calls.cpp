#include "ui/drawing/hidden_calls.h"

#include <QPainter>

#include "ui/drawing/glyph_masks.h"

namespace nolv {

namespace {

// Larger areas (an image for a large print) are drawn whole: their bits would fill megabytes.
constexpr qint64 kMostCoveredPixels = qint64(64) << 20;

}  // namespace

const QtDrawTarget::Hidden* QtDrawTarget::FindHidden(const DrawnCalls& calls) {
    using Op = DrawnCalls::Op;
    // Where a replay sets pixels straight into an image: there an opaque fill sets exactly the
    // pixels it names, whatever was under them. The storage is kept from replay to replay (a
    // fresh page costs a fault).
    if (!kept_ || bits_ == nullptr || pixelClip_.isEmpty() ||
        qint64(pixelClip_.width()) * pixelClip_.height() > kMostCoveredPixels)
        return nullptr;
    static thread_local Hidden hidden;
    const size_t n = calls.calls_.size();
    hidden.calls.assign(n, 0);
    hidden.textAt.assign(n, Hidden::kNoText);
    hidden.texts.clear();
    hidden.drops = FaceStore::Get().Drops();
    hidden.glyphs.clear();
    hidden.piecesAt.assign(n, Hidden::kNoPieces);
    hidden.pieces.clear();
    CoveredPixels covered(pixelClip_, hidden.covered);
    const bool direct = glyphMasks_ && rgb32_ && p_.testRenderHint(QPainter::TextAntialiasing);
    for (size_t i = n; i-- > 0;) {
        const DrawnCalls::Call& c = calls.calls_[i];
        uint8_t& mark = hidden.calls[i];
        switch (c.op) {
            case Op::Grid:
                continue;
            case Op::Text: {
                if (!direct || covered.Empty()) continue;
                // Its glyphs that the masks set, each by the pixels of its coverage (see
                // DoText).
                TakeState(c);
                FontFace& face = Face();
                text_.assign(calls.texts_, c.at, c.bytes);
                const FontFace::Kept& k = LaidOut(face, text_, p_.device());
                const size_t first = hidden.glyphs.size();
                hidden.textAt[i] = static_cast<uint32_t>(hidden.texts.size());
                hidden.texts.push_back({static_cast<uint32_t>(first), &k});
                hidden.glyphs.resize(first + k.glyphs.size(), 0);
                bool all = true;
                EachRun(face, k, Map(c.x1, c.y1), [&](const FontFace::Run& r, QPointF origin) {
                    GlyphMasks* masks = face.Masks(r.font);
                    if (masks == nullptr) {
                        all = false;
                        return;
                    }
                    // The run's glyphs' pixels (an empty rectangle: none to set), tested
                    // against the columns covered over all of them.
                    hidden.inks.clear();
                    QRect line;
                    bool set = true;
                    for (uint32_t g = 0; g < r.count && set; ++g) {
                        const FontFace::Glyph& kg = k.glyphs[r.first + g];
                        const QPointF place = origin + QPointF(kg.x, kg.y);
                        QRect ink;
                        set = masks->InkRect(kg.index, place.x(), place.y(), ink);
                        hidden.inks.push_back(ink);
                        if (!ink.isEmpty()) line |= ink;
                    }
                    if (!set) {  // a glyph the painter draws: its pixels are not known here
                        all = false;
                        return;
                    }
                    covered.CoveredColumns(line, hidden.columns);
                    for (uint32_t g = 0; g < r.count; ++g) {
                        const QRect& ink = hidden.inks[g];
                        const bool hid = ink.isEmpty() || covered.Hides(hidden.columns, ink);
                        hidden.glyphs[first + r.first + g] = hid ? 1 : 0;
                        all = all && hid;
                    }
                });
                if (all) mark = Hidden::kCallHidden;
                continue;
            }
            case Op::Box:
            case Op::FilledBox: {
                TakeState(c);
                const QRectF box = QRectF(Map(c.x1, c.y1), Map(c.x2, c.y2)).normalized();
                BoxFills fills;
                const BoxWay way = PlanBox(box, c.colour, c.op == Op::FilledBox, fills);
                if (way == BoxWay::Outside || way == BoxWay::WholeView) continue;
                if (way == BoxWay::Fills) {
                    // Each fill as the pieces no later fill covers (none: hidden), each fill's
                    // pieces ended by a null rectangle; kept only where some fill lost part.
                    // An outline's side, a few pixels thin, is hidden or drawn whole.
                    constexpr int kThin = 8;
                    uint32_t bits = 0;
                    bool cut = false;
                    const size_t start = hidden.pieces.size();
                    for (int f = 0; f < fills.count; ++f) {
                        const QRect& fill = fills.rect[f];
                        int pieces = 0;
                        if (fill.width() > kThin && fill.height() > kThin) {
                            pieces = covered.Uncovered(fill, hidden.pieces);
                        } else if (!covered.Covers(fill)) {
                            hidden.pieces.push_back(fill);
                            pieces = 1;
                        }
                        if (pieces == 0) {
                            bits |= 1u << f;
                            continue;
                        }
                        cut = cut || pieces > 1 || hidden.pieces.back() != fill;
                        hidden.pieces.emplace_back();
                    }
                    if (cut && bits != (1u << fills.count) - 1)
                        hidden.piecesAt[i] = static_cast<uint32_t>(start);
                    else
                        hidden.pieces.resize(start);
                    mark = static_cast<uint8_t>(
                        bits == (1u << fills.count) - 1 ? Hidden::kCallHidden : bits);
                    for (int f = 0; f < fills.count; ++f)
                        if (fills.colour[f].alpha() == 255) covered.Cover(fills.rect[f]);
                    continue;
                }
                break;
            }
            default:
                break;
        }
        // Any other stroke within its reach.
        if (covered.Covers(Reach(calls, c).toAlignedRect())) mark = Hidden::kCallHidden;
    }
    return &hidden;
}

}  // namespace nolv
