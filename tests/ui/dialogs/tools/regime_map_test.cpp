// The flow-regime maps dialog and its picture: the five maps of a two-phase line drawn
// offscreen (PNGs in the build's screenshots folder), what the painting puts where, and the
// surface tension stored on OK.

#include "ui/dialogs/tools/regime_map.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>

#include "hydraulics/models/calc_regime_maps.h"
#include "model/pipe_rec.h"
#include "ui/dialogs/lines/line_dialog_support.h"
#include "ui/dialogs/tools/regime_map_plot.h"
#include "ui/grid/grid_test_support.h"

namespace nolv {
namespace {

using test::Child;

class RegimeMapTest : public test::LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        AddItem(Kind::Pipe);
        PipeRec& p = gPipe[1];
        p.Number = "L-7";
        p.Vap.Flow = 1;
        p.Vap.DenAvg = 20;
        p.Vap.ViscAvg = 0.015;
        p.Liq.Flow = 9;
        p.Liq.DenAvg = 800;
        p.Liq.ViscAvg = 0.5;
        p.Liq.SurAvg = p.Liq.SurIn = p.Liq.SurOut = 20;
        p.Tot.Flow.Calc = 10;
        p.Geom.ID.Calc = p.Geom.IDH.Calc = 0.10226;
        p.Geom.Eps.Calc = 4.57e-5;
        gDirty = 0;
    }
    // Black pixels within 3 pixels of p (boundaries may be drawn over part of a disc).
    static int BlackAround(const QImage& img, QPointF p, int r = 3) {
        int n = 0;
        for (int y = qRound(p.y()) - r; y <= qRound(p.y()) + r; ++y)
            for (int x = qRound(p.x()) - r; x <= qRound(p.x()) + r; ++x)
                n += img.pixel(x, y) == qRgb(0, 0, 0);
        return n;
    }
};

TEST_F(RegimeMapTest, OpeningDrawsTheFirstMapAndEachEntryItsOwn) {
    frmGraph dlg(1);
    ASSERT_TRUE(test::ShowActive(&dlg));
    EXPECT_EQ(Child<QComboBox>(&dlg, "cboGraph")->count(), 5);
    EXPECT_EQ(Child<QComboBox>(&dlg, "cboGraph")->currentText(), "Horizontal (Mandane)");
    {
        // Every map name fits the list's text field, and the list stays inside its frame.
        QComboBox* list = Child<QComboBox>(&dlg, "cboGraph");
        QStyleOptionComboBox opt;
        opt.initFrom(list);
        const QRect field = list->style()->subControlRect(QStyle::CC_ComboBox, &opt,
                                                          QStyle::SC_ComboBoxEditField, list);
        for (int i = 0; i < list->count(); ++i)
            EXPECT_LE(list->fontMetrics().horizontalAdvance(list->itemText(i)), field.width())
                << list->itemText(i).toStdString();
        EXPECT_LE(list->geometry().right(), list->parentWidget()->width());
    }
    EXPECT_EQ(test::Text(&dlg, "lblNumber"), " L-7");
    EXPECT_EQ(test::Text(&dlg, "txtSurTen"), "20.0");
    EXPECT_EQ(dlg.Graph().Series[1].Count, 1);  // drawn on opening
    for (int i : {1, 2, 3, 4, 0}) {
        Child<QComboBox>(&dlg, "cboGraph")->setCurrentIndex(i);
        const GraphRec& g = dlg.Graph();
        const RegimeMapPicture* pic = dlg.Picture();
        EXPECT_EQ(test::Text(&dlg, "lblHelp"), kRegimeMaps[static_cast<size_t>(i)].help);
        // The plot lies inside the picture, right of the Y caption, above the X caption.
        EXPECT_GT(g.XLeft, 40);
        EXPECT_LT(g.XRight, pic->width());
        EXPECT_LT(g.YTop, g.YBottom);
        EXPECT_LT(g.YBottom, Child<QLabel>(pic, "XAxis_Label")->y());
        // The operating point is painted black where it belongs.
        ASSERT_EQ(g.Series[1].Count, 1) << i;
        const QPointF p(GraphXToPixel(g, 1, 1), GraphYToPixel(g, 1, 1));
        EXPECT_GT(BlackAround(pic->Image(), p), 20) << i;
        EXPECT_GE(p.x(), g.XLeft);
        EXPECT_LE(p.x(), g.XRight);
        test::Shot(&dlg, QString("regime_map_%1.png").arg(i));
    }
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(RegimeMapTest, AnUnrunLineIsToldAndDrawnWithoutPoint) {
    gPipe[1].Geom.ID.Calc = 0;
    frmGraph dlg(1);
    ASSERT_TRUE(test::ShowActive(&dlg));
    EXPECT_EQ(host_.Texts(), std::vector<std::string>{"Error ! Hydraulics not run."});
    EXPECT_EQ(dlg.Graph().Series[1].Count, 0);
    EXPECT_GE(dlg.Graph().SeriesCount, 6);
}

TEST_F(RegimeMapTest, OkStoresTheSurfaceTensionAndCancelNothing) {
    struct Case {
        const char* typed;
        double stored;
    };
    for (const Case& c : {Case{"", 62.4}, Case{"0", 62.4}, Case{"-5", 62.4}, Case{"25.5", 25.5}}) {
        SetUp();
        frmGraph dlg(1);
        ASSERT_TRUE(test::ShowActive(&dlg));
        Child<QLineEdit>(&dlg, "txtSurTen")->setText(c.typed);
        QTest::mouseClick(Child<QPushButton>(&dlg, "cmdOK"), Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        const PipeLiqRec& l = gPipe[1].Liq;
        EXPECT_EQ(l.SurAvg, c.stored) << c.typed;
        EXPECT_EQ(l.SurIn, c.stored) << c.typed;
        EXPECT_EQ(l.SurOut, c.stored) << c.typed;
        EXPECT_EQ(gDirty, kTrue) << c.typed;
    }
    for (bool esc : {false, true}) {
        SetUp();
        frmGraph dlg(1);
        ASSERT_TRUE(test::ShowActive(&dlg));
        Child<QLineEdit>(&dlg, "txtSurTen")->setText("33");
        if (esc)
            QTest::keyClick(Child<QLineEdit>(&dlg, "txtSurTen"), Qt::Key_Escape);
        else
            QTest::mouseClick(Child<QPushButton>(&dlg, "cmdCancel"), Qt::LeftButton);
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(gPipe[1].Liq.SurAvg, 20);
        EXPECT_EQ(gDirty, 0);
    }
}

TEST_F(RegimeMapTest, SeriesStylesPaintDiscsSegmentsAndOnePixelDots) {
    RegimeMapPicture pic;
    pic.resize(485, 281);
    pic.Clear();
    GraphRec g;
    GraphInit(g);
    g.XMin = g.YMin = 0;
    g.XMax = g.YMax = 10;
    pic.GraphDrawAxes(g);
    auto series = [&](int k, const char* style, std::vector<std::pair<float, float>> pts,
                      float color = 0, int16_t width = 1, int16_t dash = 0) {
        SeriesRec& s = g.Series[static_cast<size_t>(k)];
        s.Style = style;
        s.Color = color;
        s.Width = width;
        s.DrawStyle = dash;
        s.Count = static_cast<int16_t>(pts.size());
        for (size_t i = 0; i < pts.size(); ++i) {
            s.X[i + 1] = pts[i].first;
            s.Y[i + 1] = pts[i].second;
        }
        g.SeriesCount = static_cast<int16_t>(k);
    };
    series(1, "Point", {{2, 2}});
    series(2, "Line", {{8, 2}});
    series(3, "Both", {{2, 8}, {6, 8}}, 255);             // red
    series(4, "Line", {{1, 5}, {9, 5}}, 16711680, 5, 2);  // blue, dotted, width 5
    pic.GraphDrawSeries(g);
    auto px = [&](float x, float y) {
        return QPointF(GraphXValueToPixel(g, x), GraphYValueToPixel(g, y));
    };
    auto at = [&](QPointF p, int dy = 0) {
        return pic.Image().pixel(qRound(p.x()), qRound(p.y()) + dy);
    };
    const QRgb white = qRgb(255, 255, 255);
    EXPECT_EQ(at(px(2, 2)), qRgb(0, 0, 0));     // a disc
    EXPECT_EQ(at(px(2, 2), 3), qRgb(0, 0, 0));  // of radius 4
    EXPECT_EQ(at(px(8, 2)), white);             // one point of a line draws nothing
    EXPECT_EQ(at(px(2, 8)), qRgb(0, 0, 0));
    EXPECT_EQ(at(px(6, 8)), qRgb(0, 0, 0));
    // The segment between.
    EXPECT_TRUE(at(px(4, 8), -1) == qRgb(255, 0, 0) || at(px(4, 8)) == qRgb(255, 0, 0) ||
                at(px(4, 8), 1) == qRgb(255, 0, 0));
    // The dotted line is one pixel high whatever its width.
    int blueRows = 0;
    const int x0 = qRound(GraphXValueToPixel(g, 5));
    for (int y = qRound(GraphYValueToPixel(g, 5)) - 4; y <= qRound(GraphYValueToPixel(g, 5)) + 4;
         ++y)
        for (int x = x0; x < x0 + 4; ++x)
            if (pic.Image().pixel(x, y) == qRgb(0, 0, 255)) {
                ++blueRows;
                break;
            }
    EXPECT_EQ(blueRows, 1);
    test::SavePicture(pic.Image(), "regime_map_styles.png");
}

}  // namespace
}  // namespace nolv
