#include "ui/shared/field_name.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <climits>

#include "platform/host.h"

namespace nolv {

namespace {

constexpr char kRefusedCell[] = "nolvRefusedCell";

// Hidden on purpose (not merely on a page in the back, or in a window not yet shown).
bool PutAway(const QWidget* w) {
    return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// A caption without its marks: "Inlet*", "Total*^", " Fluid :" and "Bore (d)," read
// "Inlet", "Total", "Fluid" and "Bore (d)".
QString Clean(QString t) {
    t.remove('&');
    t = t.trimmed();
    while (t.endsWith('*') || t.endsWith('^') || t.endsWith(':') || t.endsWith(','))
        t = t.chopped(1).trimmed();
    return t;
}

// The text of a caption: a plain label (results are framed) or the text of an option or
// check button heading a row.
QString CaptionText(const QWidget* w) {
    if (!w || PutAway(w)) return {};
    if (auto* l = qobject_cast<const QLabel*>(w)) {
        if (l->frameShape() != QFrame::NoFrame || l->objectName() == "lblHelp") return {};
        return Clean(l->text());
    }
    if (auto* b = qobject_cast<const QAbstractButton*>(w); b && b->isCheckable())
        return Clean(b->text());
    return {};
}

bool IsBox(const QWidget* w) {
    auto* e = qobject_cast<const QLineEdit*>(w);
    return e && !e->isReadOnly();
}

// A heading that only gives a unit, "(m)" or "(kPa)", under the heading that names the column.
bool UnitOnly(const QString& t) {
    return t.startsWith('(') && t.endsWith(')');
}

// The layout under root that holds w as one of its own items.
QLayout* HolderOf(QLayout* root, const QWidget* w) {
    if (!root) return nullptr;
    for (int i = 0; i < root->count(); ++i) {
        QLayoutItem* item = root->itemAt(i);
        if (item->widget() == w) return root;
        if (QLayout* found = HolderOf(item->layout(), w)) return found;
    }
    return nullptr;
}

QWidget* GridWidget(const QGridLayout* g, int row, int col) {
    QLayoutItem* item = g->itemAtPosition(row, col);
    return item ? item->widget() : nullptr;
}

// Row caption and column heading of a box in a grid; the heading only where the row holds
// more than one box, so that the caption alone would not tell them apart. A row caption that
// stands right of the first column is a line of the group captioned in that column.
QStringList InGrid(const QGridLayout* g, const QWidget* box) {
    int row = 0, col = 0, rs = 0, cs = 0;
    g->getItemPosition(g->indexOf(box), &row, &col, &rs, &cs);
    QString group, caption, heading;
    int captionCol = -1;
    for (int c = col - 1; c >= 0 && caption.isEmpty(); --c) {
        caption = CaptionText(GridWidget(g, row, c));
        captionCol = c;
    }
    if (!caption.isEmpty() && captionCol > 0)
        for (int r = row; r >= 0 && group.isEmpty(); --r) group = CaptionText(GridWidget(g, r, 0));
    // A table whose rows are named in their first box (the fittings).
    if (auto* first = qobject_cast<const QLineEdit*>(GridWidget(g, row, 0));
        caption.isEmpty() && first && first != box)
        caption = Clean(first->text());
    int boxes = 0;
    for (int c = 0; c < g->columnCount(); ++c) boxes += IsBox(GridWidget(g, row, c)) ? 1 : 0;
    if (boxes > 1 || caption.isEmpty())
        for (int r = row - 1; r >= 0 && heading.isEmpty(); --r) {
            heading = CaptionText(GridWidget(g, r, col));
            if (UnitOnly(heading)) heading.clear();
        }
    QStringList parts;
    for (const QString& p : {group, caption, heading})
        if (!p.isEmpty()) parts << p;
    return parts;
}

// The caption before the box in a row or column of controls.
QString InLine(const QBoxLayout* b, const QWidget* box) {
    for (int i = b->indexOf(box) - 1; i >= 0; --i)
        if (QString t = CaptionText(b->itemAt(i)->widget()); !t.isEmpty()) return t;
    return {};
}

// A label of no layout standing left of the box on its line (forms placed by coordinates).
QString Beside(const QWidget* box) {
    const QWidget* parent = box->parentWidget();
    if (!parent) return {};
    const QRect r = box->geometry();
    QString best;
    int bestGap = INT_MAX;
    for (const QLabel* l : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
        const QRect g = l->geometry();
        const int mid = g.center().y();
        if (mid < r.top() || mid > r.bottom() || g.right() > r.left()) continue;
        const QString t = CaptionText(l);
        if (!t.isEmpty() && r.left() - g.right() < bestGap) {
            bestGap = r.left() - g.right();
            best = t;
        }
    }
    return best;
}

// The frame the box sits in, or else the caption of its tab page.
QString Place(const QWidget* box) {
    for (const QWidget* w = box->parentWidget(); w && !w->isWindow(); w = w->parentWidget()) {
        if (auto* frame = qobject_cast<const QGroupBox*>(w)) {
            if (QString t = Clean(frame->title()); !t.isEmpty()) return t;
        }
        auto* stack = qobject_cast<const QStackedWidget*>(w->parentWidget());
        auto* tabs = stack ? qobject_cast<const QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(const_cast<QWidget*>(w)) >= 0)
            return Clean(tabs->tabText(tabs->indexOf(const_cast<QWidget*>(w))));
    }
    return {};
}

// The captions the box's own layout gives it.
QStringList InItsLayout(const QWidget* box) {
    QLayout* holder = box->parentWidget() ? HolderOf(box->parentWidget()->layout(), box) : nullptr;
    QString t;
    if (auto* g = qobject_cast<QGridLayout*>(holder)) return InGrid(g, box);
    if (auto* f = qobject_cast<QFormLayout*>(holder)) {
        t = CaptionText(f->labelForField(const_cast<QWidget*>(box)));
    } else if (auto* b = qobject_cast<QBoxLayout*>(holder)) {
        t = InLine(b, box);
    } else if (!holder) {
        t = Beside(box);
    }
    return t.isEmpty() ? QStringList() : QStringList{t};
}

}  // namespace

void SetRefusedCell(QWidget* grid, const std::string& row, const std::string& column) {
    QStringList cell;
    for (const std::string& t : {row, column})
        if (QString c = Clean(QString::fromStdString(t)); !c.isEmpty()) cell << c;
    grid->setProperty(kRefusedCell, cell);
}

QString FieldCaption(const QWidget* box) {
    if (!box) return {};
    QStringList parts = box->property(kRefusedCell).toStringList();
    for (const QLabel* l : box->window()->findChildren<QLabel*>())
        if (parts.isEmpty() && l->buddy() == box && !Clean(l->text()).isEmpty())
            parts << Clean(l->text());
    if (parts.isEmpty()) parts = InItsLayout(box);
    // A box no caption names (a grid filling its group) is named by where it stands.
    if (parts.isEmpty()) return Place(box);
    if (QString place = Place(box); !place.isEmpty() && place != parts.front())
        parts.prepend(place);
    return parts.join(" - ");
}

std::string NamedMessage(const std::string& msg, const QWidget* box) {
    const QString caption = FieldCaption(box);
    if (caption.isEmpty()) return msg;
    return msg + "\r\nField: " + caption.toStdString();
}

bool KeepAsSaid(std::string said) {
    if (said.empty()) return true;
    said += "Press OK to keep it, Cancel to change it.";
    return host().MsgBox(said, MsgButtons::OKCancel, MsgIcon::Exclamation) == MsgAnswer::OK;
}

}  // namespace nolv
