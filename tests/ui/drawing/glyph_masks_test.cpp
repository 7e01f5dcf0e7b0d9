// Glyphs set straight into an image's pixels: the pixels the painter sets drawing the same
// glyphs, over any picture, in any colour, cut at the image's edges and at a clip.
#include "ui/drawing/glyph_masks.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QRawFont>

#include "qt_app.h"

namespace nolv {
namespace {

QRawFont SheetRaw(double pt) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(pt);
    return QRawFont::fromFont(f);
}

// A picture of many colours, no two neighbours alike.
QImage Picture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(
                x, y,
                qRgb((x * 37 + y * 11) & 255, (x * 5 + y * 73) & 255, (x * y * 13 + 91) & 255));
    return img;
}

struct Placed {
    std::vector<quint32> glyphs;
    std::vector<QPointF> places;
    QRgb colour;
};

// Texts at places all over their pixels, overlapping each other and over the image's edges,
// in three colours.
std::vector<Placed> Texts(const QRawFont& font, int w, int h) {
    const QString text = QStringLiteral("Wl=1,234.5 t/h AVA gjy@% To");
    const QList<quint32> glyphs = font.glyphIndexesForString(text);
    const QList<QPointF> advances = font.advancesForGlyphIndexes(glyphs);
    const QRgb colours[] = {qRgb(0, 0, 0), qRgb(200, 20, 60), qRgb(20, 90, 240)};
    std::vector<Placed> out;
    for (int k = 0; k < 15; ++k) {
        Placed p;
        p.colour = colours[k % 3];
        double x = -25 + k * (w / 13.0) + k * 0.173;
        const double y = -4 + k * (h / 14.0) + k * 0.291;
        for (qsizetype g = 0; g < glyphs.size(); ++g) {
            p.glyphs.push_back(glyphs[g]);
            p.places.emplace_back(x, y);
            x += advances[g].x();
        }
        out.push_back(std::move(p));
    }
    return out;
}

TEST(GlyphMasksTest, GlyphsSetThePaintersPixels) {
    TestApp();
    const int w = 260, h = 150;
    // Every way of blending the processor runs.
    for (const BlendWay way :
         {BlendWay::Sse2, BlendWay::Avx2, BlendWay::Avx512, BlendWay::Widest}) {
        if (!UseBlendWay(way)) continue;
        SCOPED_TRACE(testing::Message() << "way " << static_cast<int>(way));
        // The canvas's sizes on screens of one and two device pixels to a logical pixel.
        for (const double pt : {4.5, 6.0, 7.3, 9.0, 13.7, 21.0, 27.0}) {
            SCOPED_TRACE(testing::Message() << pt << " pt");
            const QRawFont font = SheetRaw(pt);
            GlyphMasks masks(font);
            ASSERT_TRUE(masks.Usable());
            for (const QRect clip : {QRect(0, 0, w, h), QRect(31, 17, 150, 90)}) {
                SCOPED_TRACE(testing::Message() << "clip " << clip.x() << "," << clip.y());
                QImage painted = Picture(w, h);
                QImage mine = painted.copy();
                {
                    QPainter p(&painted);
                    p.setClipRect(clip);
                    for (const Placed& t : Texts(font, w, h)) {
                        p.setPen(QColor::fromRgb(t.colour));
                        QGlyphRun run;
                        run.setRawFont(font);
                        run.setRawData(t.glyphs.data(), t.places.data(),
                                       static_cast<int>(t.glyphs.size()));
                        p.drawGlyphRun(QPointF(0, 0), run);
                    }
                }
                for (const Placed& t : Texts(font, w, h))
                    for (size_t g = 0; g < t.glyphs.size(); ++g)
                        ASSERT_TRUE(masks.Blend(t.glyphs[g], t.places[g].x(), t.places[g].y(),
                                                t.colour, mine.bits(), mine.bytesPerLine(), clip));
                EXPECT_TRUE(mine == painted);
            }
        }
    }
}

TEST(GlyphMasksTest, LargeGlyphsAndSeeThroughColoursAreLeftToThePainter) {
    TestApp();
    GlyphMasks large(SheetRaw(60));
    EXPECT_FALSE(large.Usable()) << "the painter draws large glyphs as outlines";
    GlyphMasks small(SheetRaw(9));
    ASSERT_TRUE(small.Usable());
    QImage img = Picture(40, 30);
    const QImage before = img.copy();
    const quint32 w = SheetRaw(9).glyphIndexesForString(QStringLiteral("W")).front();
    EXPECT_FALSE(
        small.Blend(w, 10, 20, qRgba(0, 0, 0, 128), img.bits(), img.bytesPerLine(), img.rect()));
    EXPECT_FALSE(
        small.Blend(w, 1e9, 20, qRgb(0, 0, 0), img.bits(), img.bytesPerLine(), img.rect()));
    EXPECT_TRUE(img == before);
}

}  // namespace
}  // namespace nolv
