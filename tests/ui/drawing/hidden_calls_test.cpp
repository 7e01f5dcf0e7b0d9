// What a replay of a picture's recorded calls leaves out: the covered pixels of the walk from
// the last call back, against a plain picture of one flag a pixel, and a replay that leaves out
// what later fills set again and still draws the pixels of the calls drawn directly.
#include "ui/drawing/hidden_calls.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "drawing_fixture.h"
#include "qt_app.h"

namespace nolv {
namespace {

// The covered pixels as a plain picture: one flag a pixel of the area.
class PlainCover {
  public:
    explicit PlainCover(const QRect& area)
        : area_(area), on_(static_cast<size_t>(area.width()) * area.height(), 0) {}
    void Cover(const QRect& r) {
        const QRect in = r & area_;
        for (int y = in.top(); y <= in.bottom() && !in.isEmpty(); ++y)
            for (int x = in.left(); x <= in.right(); ++x) on_[At(x, y)] = 1;
    }
    bool On(int x, int y) const { return on_[At(x, y)] != 0; }

  private:
    size_t At(int x, int y) const {
        return static_cast<size_t>(y - area_.top()) * area_.width() + (x - area_.left());
    }
    QRect area_;
    std::vector<char> on_;
};

constexpr int kNone = std::numeric_limits<int>::min();

// Rectangles over the area and beyond it: single pixels, thin rows and columns, wide boxes
// across word (64 columns) and tile (8 rows) edges, and some wholly outside.
QRect AnyRect(std::mt19937& g, const QRect& area) {
    std::uniform_int_distribution<int> x(area.left() - 20, area.right() + 20);
    std::uniform_int_distribution<int> y(area.top() - 6, area.bottom() + 6);
    std::uniform_int_distribution<int> shape(0, 5);
    std::uniform_int_distribution<int> wide(1, 150), tall(1, 30);
    const int kind = shape(g);
    const int w = kind == 0 ? 1 : kind == 1 ? wide(g) : kind == 2 ? 1 : wide(g) / 3 + 1;
    const int h = kind == 0 ? 1 : kind == 1 ? 1 : kind == 2 ? tall(g) : tall(g) / 2 + 1;
    return {x(g), y(g), w, h};
}

// Covers, Uncovered and the columns covered over a rectangle say of every pixel what the plain
// picture says: in areas of whole and partial words and tiles, off the origin, with fills
// added one by one, the words' storage taken over from the area before.
TEST(CoveredPixelsTest, TellsThePixelsAPlainPictureTells) {
    const QRect areas[] = {QRect(0, 0, 64, 8), QRect(37, 5, 200, 43), QRect(-20, -3, 130, 17),
                           QRect(3, 2, 1, 1)};
    std::vector<uint64_t> words;
    std::mt19937 g(20240611);
    for (const QRect& area : areas) {
        SCOPED_TRACE(testing::Message() << "area " << area.x() << ", " << area.y() << " "
                                        << area.width() << " x " << area.height());
        CoveredPixels covered(area, words);
        PlainCover plain(area);
        EXPECT_TRUE(covered.Empty()) << "the storage taken over starts empty";
        bool any = false;
        for (int fill = 0; fill < 40; ++fill) {
            const QRect f = AnyRect(g, area);
            covered.Cover(f);
            plain.Cover(f);
            any = any || f.intersects(area);
            ASSERT_EQ(covered.Empty(), !any);
            for (int ask = 0; ask < 25; ++ask) {
                const QRect r = AnyRect(g, area);
                SCOPED_TRACE(testing::Message()
                             << "fill " << fill << " asked " << r.x() << ", " << r.y() << " "
                             << r.width() << " x " << r.height());
                const QRect in = r & area;
                // Per row of r within the area: its first and last pixel not covered (kNone
                // none).
                std::vector<std::pair<int, int>> open;
                bool all = true;
                for (int y = in.top(); y <= in.bottom() && !in.isEmpty(); ++y) {
                    int first = kNone, last = kNone;
                    for (int x = in.left(); x <= in.right(); ++x)
                        if (!plain.On(x, y)) {
                            if (first == kNone) first = x;
                            last = x;
                        }
                    all = all && first == kNone;
                    open.emplace_back(first, last);
                }
                EXPECT_EQ(covered.Covers(r), all);

                // Uncovered: one rectangle a run of rows alike, each row from its first open
                // pixel to its last, rows without one in none.
                std::vector<QRect> pieces(1, QRect(-999, -999, 1, 1));  // one there before
                const int count = covered.Uncovered(r, pieces);
                ASSERT_EQ(static_cast<size_t>(count), pieces.size() - 1);
                std::vector<std::pair<int, int>> got(open.size(), {kNone, kNone});
                for (size_t k = 1; k < pieces.size(); ++k) {
                    const QRect& p = pieces[k];
                    ASSERT_TRUE(in.contains(p));
                    for (int y = p.top(); y <= p.bottom(); ++y) {
                        auto& row = got[static_cast<size_t>(y - in.top())];
                        EXPECT_EQ(row.first, kNone) << "row " << y << " in two pieces";
                        row = {p.left(), p.right()};
                    }
                }
                EXPECT_EQ(got, open);
                int runs = 0;
                for (size_t k = 0; k < open.size(); ++k)
                    if (open[k].first != kNone && (k == 0 || open[k] != open[k - 1])) ++runs;
                EXPECT_EQ(count, runs);

                // The columns covered in every row of r: a rectangle within r's columns is
                // hidden when each of its columns inside the area is. From each column of r,
                // one column, two, and across the next word's edge.
                CoveredPixels::Columns columns;
                covered.CoveredColumns(r, columns);
                std::vector<char> column(static_cast<size_t>(r.width()), 1);
                for (int x = in.left(); x <= in.right() && !in.isEmpty(); ++x)
                    for (int y = in.top(); y <= in.bottom(); ++y)
                        if (!plain.On(x, y)) column[static_cast<size_t>(x - r.left())] = 0;
                for (int a = r.left(); a <= r.right(); ++a)
                    for (const int span : {0, 1, 63, 64, 100}) {
                        const int b = std::min(a + span, r.right());
                        const bool hides = std::all_of(column.begin() + (a - r.left()),
                                                       column.begin() + (b - r.left() + 1),
                                                       [](char c) { return c != 0; });
                        const QRect q(QPoint(a, r.top()), QPoint(b, r.bottom()));
                        ASSERT_EQ(covered.Hides(columns, q), hides)
                            << "columns " << a << " to " << b;
                    }
            }
        }
    }
}

class HiddenCallsTest : public DrawingTest {
  protected:
    void SetUp() override {
        TestApp();
        DrawingTest::SetUp();
    }
};

// Tags crowded as on a dense sheet: white boxes with their texts, each over part of the one
// before, over texts, lines, dotted marks and filled boxes drawn before them. A replay of the
// recorded calls leaves out the glyphs and fills that later boxes set again, and draws the
// same pixels as the calls drawn directly; with pens of one to three pixels, texts at one and
// two device pixels a logical one, across the device's edges.
TEST_F(HiddenCallsTest, AReplayLeavesOutWhatLaterBoxesHideAndKeepsThePixels) {
    const auto draw = [](QtDrawTarget& t) {
        t.SetFontSize(6.75f);
        for (int i = 0; i < 30; ++i) {
            const float x = -300 + 450.3f * static_cast<float>(i % 6) + 3.7f * i;
            const float y = -150 + 420.9f * static_cast<float>(i / 6) + 6.1f * i;
            // Under the tag: a result line, a pipe, a filled mark and a dotted outline.
            t.SetDrawStyle(kStyleSolid);
            t.SetCurrent(x + 100, y + 200);
            t.Print(i % 2 ? "Wl=12.3 t/h" : "dP=4.56 kPag");
            t.Line(x - 300, y + 330, x + 900, y + 375, i % 3 ? 0 : 0xC00000);
            t.FilledBox(x + 450, y + 50, x + 570.5f, y + 133.3f, 0x00A000);
            t.SetDrawStyle(kStyleDot);
            t.SetFillStyle(kFillTransparent);
            t.Box(x - 50, y - 50, x + 705, y + 395, 0x000080);
            // The tag: a white box and its number, over most of the last tag's.
            t.SetDrawStyle(kStyleSolid);
            t.SetFillStyle(kFillSolid);
            t.SetFillColor(0xFFFFFF);
            t.Box(x + 2.5f, y + 3.7f, x + 620.2f, y + 388.9f, 0);
            t.SetCurrent(x + 40, y + 40);
            t.Print("L " + std::to_string(100 + i) + "\nID=52.5");
        }
        // A line whose ends and middle later boxes hide: it shows between them.
        t.SetDrawStyle(kStyleSolid);
        t.Line(2000, 1900, 3000, 1900, 0xC00000);
        for (const float x : {1950.0f, 2450.0f, 2900.0f})
            t.FilledBox(x, 1800, x + 130, 2000, 0xFFFFFF);
    };
    for (const double pen : {1.0, 2.0, 3.0})
        for (const double ratio : {1.0, 2.0}) {
            SCOPED_TRACE(testing::Message() << "pen " << pen << " ratio " << ratio);
            const auto paint = [&](bool replay, int64_t& glyphs) {
                QImage img(320, 200, QImage::Format_RGB32);
                img.fill(Qt::white);
                QPainter p(&img);
                {
                    QtDrawTarget t(p, QRectF(0, 0, 320, 200), QRectF(1.3, -0.7, 3200, 2000), pen,
                                   TextPath::Kept, ratio);
                    DrawnCalls calls;
                    if (replay) t.RecordInto(&calls);
                    draw(t);
                    if (replay) {
                        t.RecordInto(nullptr);
                        t.Replay(calls);
                    }
                    glyphs = t.GlyphsSetInPixels();
                }
                p.end();
                return img;
            };
            int64_t direct = 0, replayed = 0;
            const QImage drawn = paint(false, direct);
            EXPECT_TRUE(paint(true, replayed) == drawn);
            EXPECT_GT(direct, 100);
            EXPECT_LT(replayed, direct * 3 / 4) << "hidden glyphs left out";
        }
}

}  // namespace
}  // namespace nolv
