#pragma once
// The drawing's texts laid out once and kept, for the kept path of QtDrawTarget: a face per
// font size and device resolution, and in it each text's glyphs and width, made on their first
// need and shared by every target. Shaping a text is most of its cost, and a redraw repeats
// the same texts. A text met at a new size is put together from kept character pairs where
// its first layout came out the same as its pairs'.

#include <QFont>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPointF>
#include <QRawFont>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "ui/drawing/glyph_masks.h"

namespace nolv {

// One font size on one device resolution: the font, its metrics and the texts laid out in it.
struct FontFace {
    // A text's glyphs as laid out (made on its first drawing), in runs of one font each, and
    // its width in device pixels (on its first measuring; < 0 until then). A glyph's place is
    // relative to the text's top-left corner; places are whole 64ths of a pixel, which a float
    // holds exactly.
    struct Glyph {
        quint32 index;
        float x, y;
    };
    struct Run {
        uint32_t font;   // in fonts
        uint32_t line;   // text line, from 0
        uint32_t first;  // in glyphs
        uint32_t count;
    };
    // How a text's glyphs and its width are found at a size they have not met: laid out
    // whole, or put together from its characters' pairs (once its first layout, or width,
    // came out the same as its pairs'). One record a text, shared by all sizes.
    enum class Way : int8_t { Unknown, Whole, Pairs };
    struct Ways {
        Way glyphs = Way::Unknown;
        Way width = Way::Unknown;
    };
    struct Kept {
        std::vector<Glyph> glyphs;
        std::vector<Run> runs;
        bool laidOut = false;
        double width = -1;
        Ways* ways = nullptr;
    };
    // Two characters laid out together (or one alone, second 0): their glyphs, the first's
    // place and the second's distance from it (its advance with any kerning between them; a
    // character alone: its width). Unfit when they do not come out as one run of one glyph
    // each.
    struct Pair {
        quint32 first = 0, second = 0;
        float x = 0, y = 0, step = 0;
        uint32_t font = 0;
        bool fit = false;
    };
    QFont font;
    QFontMetricsF metrics;
    double lineHeight;            // metrics.height(), asked for at every text
    std::vector<QRawFont> fonts;  // the fonts the runs use (fallbacks besides the face's own)
    // The texts met, in the order met (their places never move), and an open table of their
    // hashes: a look-up reads one slot, and one entry where the hash's top half agrees.
    std::deque<std::pair<std::string, Kept>> texts;
    std::vector<uint64_t> hashes;  // 0 free; else the hash's top 32 bits | (entry + 1)
    std::pair<std::string, Kept>* Find(const std::string& text, uint64_t hash, size_t& slot) {
        if (hashes.empty()) hashes.assign(1024, 0);
        const size_t mask = hashes.size() - 1;
        const uint64_t top = hash & 0xFFFFFFFF00000000ull;
        for (slot = hash & mask;; slot = (slot + 1) & mask) {
            const uint64_t v = hashes[slot];
            if (v == 0) return nullptr;
            if ((v & 0xFFFFFFFF00000000ull) == top) {
                auto& e = texts[(v & 0xFFFFFFFFull) - 1];
                if (e.first == text) return &e;
            }
        }
    }
    std::pair<std::string, Kept>& Add(const std::string& text, uint64_t hash, size_t slot) {
        texts.emplace_back(text, Kept{});
        hashes[slot] = (hash & 0xFFFFFFFF00000000ull) | texts.size();
        // At most half full: made twice as large, every entry placed again.
        if (texts.size() * 2 > hashes.size()) {
            hashes.assign(hashes.size() * 2, 0);
            const size_t mask = hashes.size() - 1;
            std::hash<std::string> h;
            for (size_t i = 0; i < texts.size(); ++i) {
                const uint64_t hi = h(texts[i].first);
                size_t at = hi & mask;
                while (hashes[at] != 0) at = (at + 1) & mask;
                hashes[at] = (hi & 0xFFFFFFFF00000000ull) | (i + 1);
            }
        }
        return texts.back();
    }
    void Clear() {
        texts.clear();
        hashes.clear();
        lastKey = nullptr;
    }
    // The entry found last (a text is often measured and then drawn, or drawn twice).
    const std::string* lastKey = nullptr;
    Kept* lastKept = nullptr;
    // The pairs met, found through a table for two ASCII characters (made on first need)
    // and a map by first << 16 | second for others.
    std::vector<Pair> pairs;
    std::vector<int32_t> asciiPairs;
    std::unordered_map<uint32_t, int32_t> otherPairs;

    FontFace(const QFont& f, const QPaintDevice* device)
        : font(f), metrics(f, device), lineHeight(metrics.height()) {}

    // The glyphs of fonts[i] set straight into an image's pixels; nullptr where the painter
    // sets them.
    std::vector<std::unique_ptr<GlyphMasks>> masks;
    GlyphMasks* Masks(uint32_t i) {
        if (masks.size() < fonts.size()) masks.resize(fonts.size());
        auto& m = masks[i];
        if (!m) m = std::make_unique<GlyphMasks>(fonts[i]);
        return m->Usable() ? m.get() : nullptr;
    }

    uint32_t FontIndex(const QRawFont& f) {
        for (size_t i = 0; i < fonts.size(); ++i)
            if (fonts[i] == f) return static_cast<uint32_t>(i);
        fonts.push_back(f);
        return static_cast<uint32_t>(fonts.size() - 1);
    }
};

// The drawing's font, Liberation Sans, at pt points.
QFont SheetFont(float pt);

// The faces, by point size and device resolution. Faces go only all at once, and each
// removal moves the generation on, so a target never keeps a face that is gone. The store is
// emptied when the application object goes, while fonts can still be released (and made
// again under a later application object).
class FaceStore {
  public:
    static FaceStore& Get() {
        static FaceStore* store = new FaceStore;
        return *store;
    }

    // The face of pt points on a device of that resolution, made on its first need.
    FontFace& Face(float pt, const QPaintDevice* device, int dpiX, int dpiY);

    // The entry of a text in a face, made when missing.
    FontFace::Kept& Text(FontFace& face, const std::string& text);

    // Lets every face and kept text go.
    void Clear();
    uint64_t Generation() const { return generation_; }
    // Counts the times kept texts were let go: a text's entry found before stands while it
    // holds.
    uint64_t Drops() const { return drops_; }

  private:
    std::map<std::tuple<float, int, int>, std::unique_ptr<FontFace>> faces_;
    std::unordered_map<std::string, FontFace::Ways> ways_;  // nodes stay while texts refer
    size_t count_ = 0;
    uint64_t generation_ = 1;
    uint64_t drops_ = 0;
    bool emptiedAtExit_ = false;  // a post routine of the application object is set
};

// The width of a text's widest line as the painter measures it in `fm`, device pixels.
double PlainWidth(const QFontMetricsF& fm, const std::string& text);

// The width of a text's widest line in a face, device pixels, kept from its first measuring:
// measured whole at the first size it meets, put together from its pairs at later sizes where
// the two agreed.
double KeptWidth(FontFace& face, const std::string& text, QPaintDevice* device);

// A text's glyphs in a face, laid out on their first need. Shaping a text is most of its
// cost. A text is shaped whole at the first size it meets; where that layout is the same as
// the one put together from the pairs of its characters, every later size puts it together
// from pairs, which all texts share.
const FontFace::Kept& LaidOut(FontFace& face, const std::string& text, QPaintDevice* device);

// Each run of a kept text drawn at `at` (device pixels), with the origin its glyphs' places
// are from. The painter places a text it lays out at its start cut to 1/64 pixel toward 0,
// then adds the glyphs' advances; the kept places hold those advances (and the ascent, so
// they stand on the line's top).
template <class Each>
void EachRun(const FontFace& face, const FontFace::Kept& k, const QPointF& at, const Each& each) {
    const double left = std::trunc(at.x() * 64) / 64;
    uint32_t line = 0;
    double down = 0;  // summed line by line, as the plain path does
    for (const FontFace::Run& r : k.runs) {
        for (; line < r.line; ++line) down += face.lineHeight;
        each(r, QPointF(left, at.y() + down));
    }
}

}  // namespace nolv
