#include "ui/drawing/dwg_redraw.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iterator>
#include <string>

#include "model/globals.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/rtf_text.h"
#include "shared/units.h"
#include "ui/drawing/draw_target.h"
#include "ui/drawing/dwg_draw_op.h"
#include "ui/drawing/dwg_pipes.h"
#include "ui/drawing/dwg_primitives.h"
#include "ui/drawing/dwg_symbols.h"
#include "ui/drawing/equip_kinds.h"

namespace nolv {

namespace {

std::function<void()> gCanvasRepaint;

constexpr int32_t kCanvasBack = static_cast<int32_t>(0x80000010u);
constexpr int32_t kGridDot = 0xC0C0C0;
constexpr float kTitleWidth = 4000;

// Runs one step; a step that fails is passed over.
template <class F>
void Step(F&& f) {
    try {
        f();
    } catch (const RtError&) {
    } catch (const std::exception&) {
    }
}

void Line(int32_t t, float x1, float y1, float x2, float y2) {
    Dwg_DrawOp(t, kDrawLine, x1, y1, x2, y2, gPlainStyle, 0);
}

void Text(int32_t t, float x, float y, const std::string& s, float size = 0) {
    Dwg_TextOut(t, x, y, size, 0, s);
}

std::string Trim(const std::string& s) {
    return std::string(TrimSpaces(s));
}

// The file name shown: the part of the path after its last folder mark.
std::string FileNameOf(const std::string& path) {
    const size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

std::string UnitsText() {
    return Trim(Units) + ";W=" + Trim(UnitsFlow) + "; P=" + Trim(UnitsPres) +
           "; L=" + Trim(UnitsLen) + "; dP/L=" + Trim(UnitsdPL) + "; V=" + Trim(UnitsVel);
}

// The first n characters of a text; none when n is not positive (a page too narrow).
std::string Cut(const std::string& s, double n) {
    return n <= 0 ? std::string() : std::string(Utf8Left(s, static_cast<size_t>(n)));
}

void SheetBackground(int32_t t) {
    const float W = gDrawPage.Width;
    const float H = gDrawPage.Height;
    Step([&] {
        DrawTarget* target = DrawTargetOf(t);
        float l = 0, top = 0, w = 0, h = 0;
        // Where the white page fills the whole view the clearing would not show.
        if (target != nullptr && target->ViewArea(l, top, w, h) &&
            !target->BoxCoversView(0, 0, W, H))
            Dwg_DrawOp(t, kDrawFilledBox, l, top, l + w, top + h, gPlainStyle, kCanvasBack);
    });
    Step([&] { Dwg_DrawOp(t, kDrawWhiteBox, 0, 0, W, H, gPlainStyle, 0); });
    Step([&] {
        if (gGridShow == 0 || gGridSize < kGridShowMin) return;
        DrawTarget* target = DrawTargetOf(t);
        float l = 0, top = 0, w = 0, h = 0;
        if (target == nullptr || !target->ViewArea(l, top, w, h)) return;
        const double g = gGridSize;
        // Only the dots in view are set; the rows and columns outside it are skipped whole.
        const double x0 = std::max(g, g * std::ceil(l / g));
        const double y0 = std::max(g, g * std::ceil(top / g));
        const double x1 = std::min(static_cast<double>(W) - g, static_cast<double>(l) + w);
        const double y1 = std::min(static_cast<double>(H) - g, static_cast<double>(top) + h);
        try {
            target->PointGrid(x0, y0, x1, y1, g, kGridDot);
        } catch (const RtError& e) {
            Dwg_ReportFault(e);
        }
    });
}

void BorderAndTitle(int32_t t) {
    const float W = gDrawPage.Width;
    const float H = gDrawPage.Height;
    const float M = gDrawPage.Margin;
    const float r = Dwg_TextHeight(t, "H") + 50;
    const float c = Dwg_TextWidth(t, "w");
    const float xT = W - M - kTitleWidth;
    const float yB = H - M;
    const float y1 = yB - r;
    const float y2 = y1 - r;
    const float y3 = y2 - 4 * r - 100;
    const float y4 = y3 - r;
    const float y5 = y4 - 1.25f * r;

    Step([&] { Dwg_DrawOp(t, kDrawBox, M, M, W - M, H - M, gPlainStyle, 0); });
    // The grid's dots stop at the bottom strip and the title block: both white, outlined where
    // their lines run.
    if (t == kTargetCanvas) {
        Step([&] { Dwg_DrawOp(t, kDrawWhiteBox, M, y1, xT, yB, gPlainStyle, 0); });
        Step([&] { Dwg_DrawOp(t, kDrawWhiteBox, xT, y5, W - M, yB, gPlainStyle, 0); });
    }

    // Bottom strip: file label, file name, units label, units.
    Step([&] {
        const float a = M + Dwg_TextWidth(t, "Nolv File") + 100;
        const float b = xT / 2;
        const float d = b + Dwg_TextWidth(t, "Units") + 100;
        double nf = 0, nu = 0;
        Step([&] {
            if (c == 0) Raise(kErrDivByZero);
            nu = RoundHalfEven((W - 2 * M - kTitleWidth) / 2 / c);
            nf = nu - 10;
        });
        const struct {
            float from, to;
            std::string text;
        } cells[] = {{M, a, "Nolv File"},
                     {a, b, Cut(FileNameOf(gDataFile), nf)},
                     {b, d, "Units"},
                     {d, xT, Cut(UnitsText(), nu)}};
        for (const auto& cell : cells) {
            Step([&] { Line(t, cell.from, y1, cell.to, y1); });
            Step([&] { Line(t, cell.to, y1, cell.to, yB); });
            Step([&] { Text(t, cell.from + 50, y1 + 25, cell.text); });
        }
    });

    // Label and value rows.
    Step([&] { Line(t, xT, y2, xT, yB); });
    const struct {
        float x, w;
        const char* label;
        std::string value;
    } cells[] = {{xT, 500, "Eng", gTitle.Eng.Trimmed()},
                 {xT + 500, 500, "Chkd", gTitle.Chkd.Trimmed()},
                 {xT + 1000, 500, "Apvd", gTitle.Apr.Trimmed()},
                 {xT + 1500, 1000, "Date", gTitle.Date.Trimmed()},
                 {xT + 2500, 1000, "Project", gTitle.Num.Trimmed()},
                 {xT + 3500, 500, "Rev", gTitle.Rev.Trimmed()}};
    for (size_t i = 0; i < std::size(cells); ++i) {
        const auto& cell = cells[i];
        const float right = cell.x + cell.w;
        Step([&] { Line(t, cell.x, y2, right, y2); });
        Step([&] { Line(t, cell.x, y1, right, y1); });
        if (i + 1 < std::size(cells)) {  // the last cell ends at the border
            Step([&] { Line(t, right, y2, right, y1); });
            Step([&] { Line(t, right, y1, right, yB); });
        }
        Step([&] { Text(t, cell.x + 50, y2 + 25, cell.label); });
        Step([&] { Text(t, cell.x + 50, y1 + 25, cell.value); });
    }

    // Project block: four lines, each one text line below the previous.
    Step([&] { Line(t, xT, y3, xT, y2); });
    Step([&] { Line(t, xT, y3, xT + kTitleWidth, y3); });
    Step([&] {
        float y = y3 + 100;
        for (const auto& line : gTitle.Project) {
            const std::string s = line.Trimmed();
            Text(t, xT + 500, y, s);
            y += Dwg_TextHeight(t, s);
        }
    });

    // Company block: two lines without a line between them.
    Step([&] { Line(t, xT, y4, xT, y3); });
    Step([&] { Line(t, xT, y5, xT, y4); });
    Step([&] { Line(t, xT, y5, xT + kTitleWidth, y5); });
    Step([&] { Text(t, xT + 50, y4, gTitle.Company[1].Trimmed()); });
    Step([&] { Text(t, xT + 50, y5 + 25, gTitle.Company[0].Trimmed(), 1.25f); });
}

}  // namespace

std::function<void()> SetCanvasRepaint(std::function<void()> repaint) {
    std::function<void()> prev = std::move(gCanvasRepaint);
    gCanvasRepaint = std::move(repaint);
    return prev;
}

void Dwg_DrawBorder(int32_t target) {
    // Without a target (the derived state outside a paint) nothing here is drawn or kept.
    if (DrawTargetOf(target) == nullptr) return;
    if (target == kTargetCanvas) SheetBackground(target);
    if (gDwgBorder != 0) BorderAndTitle(target);
}

void Dwg_Redraw(int32_t target) {
    // Outside a paint the records may have changed: what the tags were seen to hold is
    // recorded afresh.
    if (target == kTargetCanvas && DrawTargetOf(kTargetCanvas) == nullptr)
        CountRedrawOutsidePaint();
    Dwg_RedrawSameTexts(target);
}

void Dwg_RedrawSameTexts(int32_t target) {
    DrawTarget* t = DrawTargetOf(target);
    const auto item = [t](Kind k, int32_t i) {
        if (t != nullptr) t->BeginItem(static_cast<int32_t>(k), i);
    };
    if (t != nullptr) t->BeginItem(-1, 0);
    Step([&] { Dwg_DrawBorder(target); });
    const std::string mode = gResultsWithdrawn && gTagMode == "Result" ? std::string() : gTagMode;
    for (const EquipKindDesc& d : EquipKinds()) {
        const int32_t n = KindCount(d.kind);
        for (int32_t i = 1; i <= n; ++i) {
            item(d.kind, i);
            Step([&] { Dwg_DrawEquip(target, d.kind, i, mode); });
        }
    }
    const int32_t pipes = nPipe;
    for (int32_t i = 1; i <= pipes; ++i) {
        item(Kind::Pipe, i);
        Step([&] { Dwg_DrawPipes(target, i, mode); });
    }
    const int32_t symbols = nSymbol;
    for (int32_t i = 1; i <= symbols; ++i) {
        item(Kind::Symbol, i);
        Step([&] { Symbol_Draw(target, i); });
    }
    if (target == kTargetCanvas && DrawTargetOf(kTargetCanvas) == nullptr && gCanvasRepaint)
        gCanvasRepaint();
}

}  // namespace nolv
