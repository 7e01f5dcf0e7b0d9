#pragma once
// Widgets of the forms laid out by position: each made, named and placed at a rectangle given
// in twips on its screen.

#include <QString>
#include <QWidget>
#include <utility>

#include "ui/shared/twips.h"

namespace nolv {

// Sets w's geometry to left, top, width, height in twips.
inline void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(TwipsRect(left, top, width, height, w));
}

// A widget W made from args and parent, named name and placed at left, top, width, height in
// twips.
template <class W, class... Args>
W* MakePlaced(QWidget* parent, const QString& name, int left, int top, int width, int height,
              Args&&... args) {
    auto* w = new W(std::forward<Args>(args)..., parent);
    w->setObjectName(name);
    PlaceTwips(w, left, top, width, height);
    return w;
}

}  // namespace nolv
