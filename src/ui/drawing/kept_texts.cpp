#include "ui/drawing/kept_texts.h"

#include <QCoreApplication>
#include <QGlyphRun>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>

namespace nolv {

namespace {

// Kept texts over all faces (a few hundred bytes each); past it every face starts afresh. A
// redraw of a whole large sheet holds a few tens of thousands.
constexpr size_t kMostKeptTexts = 100000;

}  // namespace

QFont SheetFont(float pt) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(pt);
    return f;
}

FontFace& FaceStore::Face(float pt, const QPaintDevice* device, int dpiX, int dpiY) {
    if (!emptiedAtExit_) {
        qAddPostRoutine([] {
            FaceStore& s = FaceStore::Get();
            s.Clear();
            s.emptiedAtExit_ = false;
        });
        emptiedAtExit_ = true;
    }
    auto& slot = faces_[std::make_tuple(pt, dpiX, dpiY)];
    if (!slot) slot = std::make_unique<FontFace>(SheetFont(pt), device);
    return *slot;
}

FontFace::Kept& FaceStore::Text(FontFace& face, const std::string& text) {
    if (face.lastKey != nullptr && *face.lastKey == text) return *face.lastKept;
    const uint64_t hash = std::hash<std::string>{}(text);
    size_t slot = 0;
    std::pair<std::string, FontFace::Kept>* it = face.Find(text, hash, slot);
    if (it == nullptr) {
        if (++count_ > kMostKeptTexts) {
            for (auto& [key, f] : faces_) f->Clear();
            ways_.clear();
            count_ = 1;
            ++drops_;
            face.Find(text, hash, slot);
        }
        it = &face.Add(text, hash, slot);
        it->second.ways = &ways_[text];
    }
    face.lastKey = &it->first;
    face.lastKept = &it->second;
    return it->second;
}

void FaceStore::Clear() {
    faces_.clear();
    ways_.clear();
    count_ = 0;
    ++generation_;
    ++drops_;
}

double PlainWidth(const QFontMetricsF& fm, const std::string& text) {
    if (text.find('\n') == std::string::npos)
        return fm.horizontalAdvance(QString::fromStdString(text));
    double w = 0;
    for (const QString& line : QString::fromStdString(text).split(QLatin1Char('\n')))
        w = std::max(w, fm.horizontalAdvance(line));
    return w;
}

namespace {

// A line laid out as the painter lays out a text it draws: no wrapping, one line. The glyphs'
// places stand on the line's baseline, below its top by the tallest ascent of the fonts it
// uses, while the painter draws a text with its baseline at the ascent of the face's own
// font: `lower` is what moves a place onto the painter's baseline (< 0 where a fallback font
// stands taller).
QList<QGlyphRun> LayOut(const QString& line, const QFontMetricsF& metrics, const QFont& font,
                        QPaintDevice* device, double& lower) {
    QTextLayout layout(line, font, device);
    // The glyphs shaped by endLayout stay for glyphRuns, which would shape the line again.
    layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(Qt::LeftToRight);  // the painter's direction
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine l = layout.createLine();  // laid out whole by endLayout
    layout.endLayout();
    lower = metrics.ascent() - l.ascent();
    return layout.glyphRuns();
}

// The lines of a text, laid out whole into k.
void LayOutWhole(FontFace& face, const QStringList& lines, QPaintDevice* device,
                 FontFace::Kept& k) {
    uint32_t line = 0;
    for (const QString& s : lines) {
        double lower = 0;
        for (const QGlyphRun& run : LayOut(s, face.metrics, face.font, device, lower)) {
            const QList<quint32> idx = run.glyphIndexes();
            const QList<QPointF> pos = run.positions();
            const auto first = static_cast<uint32_t>(k.glyphs.size());
            for (qsizetype g = 0; g < idx.size() && g < pos.size(); ++g)
                k.glyphs.push_back({idx[g], static_cast<float>(pos[g].x()),
                                    static_cast<float>(pos[g].y() + lower)});
            k.runs.push_back({face.FontIndex(run.rawFont()), line, first,
                              static_cast<uint32_t>(k.glyphs.size()) - first});
        }
        ++line;
    }
}

// Two characters laid out together (or one alone, b 0).
FontFace::Pair MeasurePair(FontFace& face, char16_t a, char16_t b, QPaintDevice* device) {
    FontFace::Pair p;
    QString s{QChar(a)};
    if (b != 0) s += QChar(b);
    double lower = 0;
    const QList<QGlyphRun> runs = LayOut(s, face.metrics, face.font, device, lower);
    if (runs.size() != 1) return p;
    const QList<quint32> idx = runs[0].glyphIndexes();
    const QList<QPointF> pos = runs[0].positions();
    if (idx.size() != s.size() || pos.size() != s.size()) return p;
    p.first = idx[0];
    p.x = static_cast<float>(pos[0].x());
    p.y = static_cast<float>(pos[0].y() + lower);
    if (b != 0) {
        p.second = idx[1];
        p.step = static_cast<float>(pos[1].x() - pos[0].x());
    } else {
        p.step = static_cast<float>(face.metrics.horizontalAdvance(s));
    }
    p.font = face.FontIndex(runs[0].rawFont());
    p.fit = true;
    return p;
}

// A pair of a face, measured on its first need.
FontFace::Pair PairOf(FontFace& face, char16_t a, char16_t b, QPaintDevice* device) {
    int32_t* slot = nullptr;
    if (a < 128 && b < 128) {
        if (face.asciiPairs.empty()) face.asciiPairs.assign(128 * 128, -1);
        slot = &face.asciiPairs[static_cast<size_t>(a) * 128 + b];
    } else {
        slot = &face.otherPairs.try_emplace(static_cast<uint32_t>(a) << 16 | b, -1).first->second;
    }
    if (*slot >= 0) return face.pairs[static_cast<size_t>(*slot)];
    const FontFace::Pair p = MeasurePair(face, a, b, device);
    *slot = static_cast<int32_t>(face.pairs.size());
    face.pairs.push_back(p);
    return p;
}

// The lines of a text put together from the pairs of their characters into k: each glyph as
// the pair with its right neighbour placed it, each step as that pair measured it (places
// are whole 64ths, so the sums are exact). False when a character is not one glyph of the
// face's own font with its neighbours (k is then left unfinished).
bool PutTogether(FontFace& face, const QStringList& lines, QPaintDevice* device,
                 FontFace::Kept& k) {
    uint32_t line = 0;
    for (const QString& s : lines) {
        const auto n = s.size();
        if (n > 0) {
            const auto first = static_cast<uint32_t>(k.glyphs.size());
            uint32_t font = 0;
            float y = 0;
            double x = 0;
            for (qsizetype c = 0; c < n; ++c) {
                const char16_t a = s[c].unicode();
                const char16_t b = c + 1 < n ? s[c + 1].unicode() : 0;
                if (a == 0 || QChar::isSurrogate(a) || (c + 1 < n && b == 0)) return false;
                if (c > 0 && b == 0) break;  // the last glyph came with the pair before
                const FontFace::Pair p = PairOf(face, a, b, device);
                if (!p.fit) return false;
                if (c == 0) {
                    font = p.font;
                    y = p.y;
                    x = p.x;
                    k.glyphs.push_back({p.first, p.x, y});
                } else if (p.font != font || p.y != y || p.first != k.glyphs.back().index) {
                    return false;
                }
                if (b == 0) break;
                x += p.step;
                k.glyphs.push_back({p.second, static_cast<float>(x), y});
            }
            k.runs.push_back({font, line, first, static_cast<uint32_t>(k.glyphs.size()) - first});
        }
        ++line;
    }
    return true;
}

// The width of a text's widest line put together from pairs: the steps of its pairs and the
// width of its last character alone; < 0 when a character is not fit.
double WidthTogether(FontFace& face, const std::string& text, QPaintDevice* device) {
    double widest = 0;
    for (const QString& s : QString::fromStdString(text).split(QLatin1Char('\n'))) {
        double w = 0;
        const auto n = s.size();
        for (qsizetype c = 0; c < n; ++c) {
            const char16_t a = s[c].unicode();
            const char16_t b = c + 1 < n ? s[c + 1].unicode() : 0;
            if (a == 0 || QChar::isSurrogate(a) || (c + 1 < n && b == 0)) return -1;
            const FontFace::Pair p = PairOf(face, a, b, device);
            if (!p.fit) return -1;
            w += p.step;
        }
        widest = std::max(widest, w);
    }
    return widest;
}

bool SameLayout(const FontFace::Kept& a, const FontFace::Kept& b) {
    if (a.glyphs.size() != b.glyphs.size() || a.runs.size() != b.runs.size()) return false;
    for (size_t g = 0; g < a.glyphs.size(); ++g)
        if (a.glyphs[g].index != b.glyphs[g].index || a.glyphs[g].x != b.glyphs[g].x ||
            a.glyphs[g].y != b.glyphs[g].y)
            return false;
    for (size_t r = 0; r < a.runs.size(); ++r)
        if (a.runs[r].font != b.runs[r].font || a.runs[r].line != b.runs[r].line ||
            a.runs[r].first != b.runs[r].first || a.runs[r].count != b.runs[r].count)
            return false;
    return true;
}

}  // namespace

double KeptWidth(FontFace& face, const std::string& text, QPaintDevice* device) {
    FontFace::Kept& k = FaceStore::Get().Text(face, text);
    if (k.width < 0) {
        // As the glyphs: measured whole at the first size, from pairs after where the two
        // agreed.
        FontFace::Way& way = k.ways->width;
        if (way == FontFace::Way::Pairs) k.width = WidthTogether(face, text, device);
        if (k.width < 0) k.width = PlainWidth(face.metrics, text);
        if (way == FontFace::Way::Unknown)
            way = WidthTogether(face, text, device) == k.width ? FontFace::Way::Pairs
                                                               : FontFace::Way::Whole;
    }
    return k.width;
}

const FontFace::Kept& LaidOut(FontFace& face, const std::string& text, QPaintDevice* device) {
    FontFace::Kept& k = FaceStore::Get().Text(face, text);
    if (k.laidOut) return k;
    const QStringList lines = QString::fromStdString(text).split(QLatin1Char('\n'));
    FontFace::Way& way = k.ways->glyphs;
    bool done = false;
    if (way == FontFace::Way::Pairs) {
        done = PutTogether(face, lines, device, k);
        if (!done) {
            k.glyphs.clear();
            k.runs.clear();
        }
    }
    if (!done) LayOutWhole(face, lines, device, k);
    if (way == FontFace::Way::Unknown) {
        FontFace::Kept fromPairs;
        way = PutTogether(face, lines, device, fromPairs) && SameLayout(fromPairs, k)
                  ? FontFace::Way::Pairs
                  : FontFace::Way::Whole;
    }
    k.glyphs.shrink_to_fit();
    k.runs.shrink_to_fit();
    k.laidOut = true;
    return k;
}

}  // namespace nolv
