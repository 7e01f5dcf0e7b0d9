#include "ui/shared/twips.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include "platform/number_text.h"

namespace nolv {

namespace {

const QScreen* ScreenOf(const QWidget* w) {
    if (w && w->screen()) return w->screen();
    return QGuiApplication::primaryScreen();
}

double Dpi(const QWidget* w, bool horizontal) {
    const QScreen* s = ScreenOf(w);
    double dpi = s ? (horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) : 96.0;
    return dpi > 0 ? dpi : 96.0;
}

}  // namespace

double TwipsPerPixelX(const QWidget* w) {
    return 1440.0 / Dpi(w, true);
}
double TwipsPerPixelY(const QWidget* w) {
    return 1440.0 / Dpi(w, false);
}

int TwipsToPixelsX(double twips, const QWidget* w) {
    return static_cast<int>(RoundHalfEven(twips / TwipsPerPixelX(w)));
}
int TwipsToPixelsY(double twips, const QWidget* w) {
    return static_cast<int>(RoundHalfEven(twips / TwipsPerPixelY(w)));
}
double PixelsToTwipsX(double pixels, const QWidget* w) {
    return pixels * TwipsPerPixelX(w);
}
double PixelsToTwipsY(double pixels, const QWidget* w) {
    return pixels * TwipsPerPixelY(w);
}

QRect TwipsRect(double left, double top, double width, double height, const QWidget* w) {
    return QRect(TwipsToPixelsX(left, w), TwipsToPixelsY(top, w), TwipsToPixelsX(width, w),
                 TwipsToPixelsY(height, w));
}

}  // namespace nolv
