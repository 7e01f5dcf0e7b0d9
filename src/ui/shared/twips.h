#pragma once
// Twips and pixels. Sizes and positions of forms stay in twips in the model; this is the one
// place where they meet the screen: 1440 twips per inch at the screen's logical dpi (15 twips
// per pixel at 96 dpi).

class QWidget;
class QRect;

namespace nolv {

// Twips per pixel of the screen that shows w (the primary screen when w is null).
double TwipsPerPixelX(const QWidget* w = nullptr);
double TwipsPerPixelY(const QWidget* w = nullptr);

// Twips to whole pixels (halves to the even neighbour) and back.
int TwipsToPixelsX(double twips, const QWidget* w = nullptr);
int TwipsToPixelsY(double twips, const QWidget* w = nullptr);
double PixelsToTwipsX(double pixels, const QWidget* w = nullptr);
double PixelsToTwipsY(double pixels, const QWidget* w = nullptr);

// A rectangle given as left, top, width, height in twips, in pixels.
QRect TwipsRect(double left, double top, double width, double height, const QWidget* w = nullptr);

}  // namespace nolv
