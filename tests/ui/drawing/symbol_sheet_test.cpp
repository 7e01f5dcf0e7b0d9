// Renders every equipment symbol variant at four rotations and with each mirror through the
// QPainter target into PNGs in the build folder's screenshots/, for a person to look at.
#include <QImage>
#include <QPainter>
#include <QString>
#include <string>

#include "drawing_fixture.h"
#include "model/shapes.h"
#include "qt_app.h"
#include "ui/drawing/dwg_draw_op.h"
#include "ui/drawing/dwg_primitives.h"
#include "ui/drawing/dwg_shape.h"
#include "ui/drawing/dwg_symbols.h"
#include "ui/drawing/equip_kinds.h"
#include "ui/drawing/qt_draw_target.h"

namespace nolv {
namespace {

class SymbolSheetTest : public DrawingTest {
  protected:
    void SetUp() override {
        TestApp();
        DrawingTest::SetUp();
    }
};

// Orientations of the sheet's columns.
struct Orientation {
    int32_t rot, fx, fy;
    const char* name;
};
constexpr Orientation kOrientations[] = {
    {0, 1, 1, "0"},         {90, 1, 1, "90"},           {180, 1, 1, "180"},
    {270, 1, 1, "270"},     {0, -1, 1, "mirror x"},     {90, -1, 1, "90 mirror x"},
    {0, 1, -1, "mirror y"}, {90, 1, -1, "90 mirror y"},
};

TEST_F(SymbolSheetTest, AllVariantsRenderedToPng) {
    constexpr float kCell = 2000;  // twips
    constexpr float kLabel = 1600;
    constexpr int kCols = std::size(kOrientations);
    int rows = 0;
    for (const EquipKindDesc& d : EquipKinds()) rows += static_cast<int>(d.shapes.size());
    ASSERT_EQ(rows, 27);

    const float sheetW = kLabel + kCols * kCell;
    const float sheetH = kCell / 2 + rows * kCell + kCell;
    constexpr double kTwipsPerPixel = 10;
    QImage img(static_cast<int>(sheetW / kTwipsPerPixel), static_cast<int>(sheetH / kTwipsPerPixel),
               QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    QtDrawTarget target(painter, QRectF(0, 0, img.width(), img.height()),
                        QRectF(0, 0, sheetW, sheetH));
    target.SetFontSize(7);
    ScopedDrawTarget scope(kTargetCanvas, target);

    for (int c = 0; c < kCols; ++c)
        Dwg_TextOut(kTargetCanvas, kLabel + c * kCell + 100, 100, 0, 0, kOrientations[c].name);
    int row = 0;
    for (const EquipKindDesc& d : EquipKinds()) {
        for (size_t v = 0; v < d.shapes.size(); ++v, ++row) {
            // Symbols are at most 1600 twips long: one fits a cell in any orientation.
            const float top = kCell / 2 + row * kCell;
            Dwg_TextOut(kTargetCanvas, 100, top + 200, 0, 0,
                        std::string(d.word) + " " + std::to_string(v));
            for (int c = 0; c < kCols; ++c) {
                const Orientation& o = kOrientations[c];
                // Centre the symbol's box in its cell.
                const ShapeRec at0 = PlaceShape(d.shapes[v], 0, 0, o.rot, o.fx, o.fy);
                const float cx = kLabel + c * kCell + kCell / 2;
                const float cy = top + kCell / 2;
                const float ax = cx - (at0.X[0] + at0.X[1]) / 2;
                const float ay = cy - (at0.Y[0] + at0.Y[1]) / 2;
                const ShapeRec p = PlaceShape(d.shapes[v], ax, ay, o.rot, o.fx, o.fy);
                const bool sel = row == 0 && c == 0;  // one selection frame to look at
                Dwg_DrawShape(kTargetCanvas, p, sel ? 0x000000 : 0x800000, sel ? -1 : 0);
                // The anchor in red.
                Dwg_DrawOp(kTargetCanvas, kDrawFilledBox, ax - 20, ay - 20, ax + 20, ay + 20,
                           gPlainStyle, 0x0000FF);
            }
        }
    }
    // A line, a box, an arc and a text symbol along the bottom.
    const float y = sheetH - kCell / 2 + 100;
    struct Sym {
        const char* type;
        float x;
    } syms[] = {{"Line", 200}, {"Box", 2200}, {"Arc", 4200}, {"Text", 6200}};
    for (const Sym& s : syms) {
        const int32_t i = Symbol_Add(0, s.x, y);
        gSymbol[i].Type = s.type;
        gSymbol[i].Pt[0] = {s.x, y, 0};
        gSymbol[i].Pt[1] = {s.x + 1500, y + 600, -1};
        gSymbol[i].StylA = 3;
        gSymbol[i].StylL = kStyleDash;
        gSymbol[i].Angl = {0, 3.1415927f};
        gSymbol[i].Text = "Text symbol";
        Symbol_Draw(kTargetCanvas, i);
    }
    painter.end();
    EXPECT_TRUE(host_.messages.empty());

    test::SavePicture(img, "symbol_sheet.png");
    // The same in three parts of nine rows, each small enough to view whole.
    for (int part = 0; part < 3; ++part) {
        const int y0 = static_cast<int>((kCell / 2 + part * 9 * kCell) / kTwipsPerPixel);
        const int h = static_cast<int>(9 * kCell / kTwipsPerPixel);
        const QImage crop = img.copy(0, y0, img.width(), h);
        test::SavePicture(crop, QString("symbol_sheet_%1.png").arg(part + 1));
    }

    // Every cell shows strokes.
    int dark = 0;
    for (int yy = 0; yy < img.height(); ++yy)
        for (int xx = 0; xx < img.width(); ++xx)
            if (qGray(img.pixel(xx, yy)) < 128) ++dark;
    EXPECT_GT(dark, 27 * kCols * 20);
}

}  // namespace
}  // namespace nolv
