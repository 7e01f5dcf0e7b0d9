#pragma once
// The canvas's coordinate system: which part of the drawing page the main window shows at
// which zoom, and the two scroll bars that move it. Plain numbers, no widgets: the main window
// feeds in its client size and bar sizes (twips) and lays out what this computes.
//
// User units are twips of the page at zoom 1; one page twip covers Zoom screen twips. The
// page origin sits just below the toolbar and right of the palette (LB, the palette's width
// and margin) when ScaleLeft is -LB / Zoom and ScaleTop is -TB / Zoom.

#include "model/globals.h"

namespace nolv {

struct ScrollBarState {
    int Min = 0, Max = 100, Value = 0, SmallChange = 5, LargeChange = 25;
    float Left = 0, Top = 0, Width = 0, Height = 0;  // user units
};

class DrawView {
  public:
    explicit DrawView(DrawPageRec& page) : page_(page) {}

    // The frame around the canvas, in screen twips: the client area (toolbar and status bar
    // included), the heights of toolbar (TB) and status bar (SB), and the thickness of the
    // vertical bar (its width) and of the horizontal bar (its height).
    void SetFrame(float clientWidth, float clientHeight, float toolbarHeight, float statusbarHeight,
                  float vBarWidth, float hBarHeight);
    // The strip at the canvas's left that the palette covers (screen twips): the page's
    // origin lies right of it as its top lies below the toolbar, and moves with its edge
    // where the palette changes its width (more columns in a low window).
    void SetLeftInset(float twips) {
        sl_ -= (twips - lb_) / Z();
        lb_ = twips;
    }

    // Sets the zoom (0 counts as 1) and returns to the page origin; nothing else changes
    // while the page size is still 0.
    void DwgZoom(float zoom);
    // Lays out the bars for the current client size, keeping zoom and origin.
    void FormResize();
    // View reset: zoom 1, origin, both bars at 0 (no layout of its own).
    void DwgNormal();
    // Moves the vertical bar by half its LargeChange: down for rotation < 1, else up.
    void MouseWheel(int rotation);
    // A bar's value changed (by the user, the wheel or code): the view follows.
    void SetHValue(int value);
    void SetVValue(int value);

    float ScaleLeft() const { return sl_; }
    float ScaleTop() const { return st_; }
    float ScaleWidth() const { return sw_; }
    float ScaleHeight() const { return sh_; }
    float FontSize() const { return fontSize_; }
    float Zoom() const { return page_.Zoom; }
    const ScrollBarState& HScroll() const { return h_; }
    const ScrollBarState& VScroll() const { return v_; }
    // Visible part of the page: between the bars, below the toolbar, above the status bar.
    float VisibleWidth() const { return sw_ - VBarW() - lb_ / Z(); }
    float VisibleHeight() const { return sh_ - tb_ / Z() - sb_ / Z() - HBarH(); }

    // Page point to client twips of the main window (toolbar at the top included).
    float ToClientX(float x) const { return (x - sl_) * Z(); }
    float ToClientY(float y) const { return (y - st_) * Z(); }

  private:
    float Z() const { return page_.Zoom == 0 ? 1.0f : page_.Zoom; }
    float VBarW() const { return vBarTw_ / Z(); }
    float HBarH() const { return hBarTw_ / Z(); }
    void SetValueH(int value);  // runs the change handler when the value changes
    void SetValueV(int value);
    void ApplyHChange();
    void ApplyVChange();
    void TwipsScale();
    void PlaceBars();

    DrawPageRec& page_;
    float clientW_ = 0, clientH_ = 0, tb_ = 0, sb_ = 0, vBarTw_ = 0, hBarTw_ = 0, lb_ = 0;
    float sl_ = 0, st_ = 0, sw_ = 0, sh_ = 0;
    float fontSize_ = 6.75f;
    ScrollBarState h_, v_;
};

}  // namespace nolv
