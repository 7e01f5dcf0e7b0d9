#include "ui/grid/ngrid.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QToolTip>
#include <algorithm>

#include "platform/number_text.h"

namespace nolv {

NGrid::NGrid(QWidget* parent) : QWidget(parent) {
    view_ = new FlexGridView(&model_.Flex(), this, this);
    model_.Flex().SetListener(this);
    setFocusProxy(view_);
    setFocusPolicy(Qt::StrongFocus);

    text1_ = new QLineEdit(this);
    text1_->setObjectName("Text1");
    text1_->setFrame(false);
    combo1_ = new QComboBox(this);
    combo1_->setObjectName("Combo1");
    combo1_->setEditable(false);
    command1_ = new QPushButton(this);
    command1_->setObjectName("Command1");
    for (QWidget* w : {static_cast<QWidget*>(text1_), static_cast<QWidget*>(combo1_),
                       static_cast<QWidget*>(command1_)}) {
        w->hide();
        w->installEventFilter(this);
    }
    connect(combo1_, &QComboBox::activated, this, [this](int) {
        comboChosen_ = true;
        OnComboChosen();
    });
    connect(command1_, &QPushButton::clicked, this, [this] { emit ButtonClick(Row(), Col()); });
    connect(qApp, &QApplication::focusChanged, this, &NGrid::OnFocusChanged);
    view_->Refresh();
}

NGrid::~NGrid() {
    // The parts go first, while the model they show and the handlers they call still exist.
    disconnect(qApp, nullptr, this, nullptr);
    WatchOutside(false);
    model_.Flex().SetListener(nullptr);
    committing_ = true;
    delete text1_;
    delete combo1_;
    delete command1_;
    delete view_;
}

void NGrid::resizeEvent(QResizeEvent*) {
    view_->setGeometry(rect());
    if (!text1_->isHidden()) PlaceEditor(text1_, true);
    if (!combo1_->isHidden()) PlaceEditor(combo1_, false);
    if (!command1_->isHidden()) PlaceEditor(command1_, true);
}

void NGrid::changeEvent(QEvent* e) {
    if (e->type() == QEvent::FontChange && model_.PropertyChanged) model_.PropertyChanged("Font");
    QWidget::changeEvent(e);
}

void NGrid::SetMousePointer(int code) {
    if (code < INT16_MIN || code > INT16_MAX) return;
    mousePointer_ = code;
    static const Qt::CursorShape shapes[] = {
        Qt::ArrowCursor,     Qt::ArrowCursor,   Qt::CrossCursor,     Qt::IBeamCursor,
        Qt::ArrowCursor,     Qt::SizeAllCursor, Qt::SizeBDiagCursor, Qt::SizeVerCursor,
        Qt::SizeFDiagCursor, Qt::SizeHorCursor, Qt::UpArrowCursor,   Qt::WaitCursor,
        Qt::ForbiddenCursor, Qt::BusyCursor,    Qt::WhatsThisCursor, Qt::SizeAllCursor};
    if (code == 99 && !mouseIcon_.isNull()) {
        setCursor(QCursor(mouseIcon_));
    } else if (code > 0 && code < 16) {
        setCursor(shapes[code]);
    } else {
        unsetCursor();
    }
    if (model_.PropertyChanged) model_.PropertyChanged("MousePointer");
}

void NGrid::SetMouseIcon(const QPixmap& picture) {
    mouseIcon_ = picture;
    if (mousePointer_ == 99) SetMousePointer(99);
    if (model_.PropertyChanged) model_.PropertyChanged("MouseIcon");
}

void NGrid::OnChanged() {
    if (view_) view_->Refresh();
}

bool NGrid::EditorOpen() const {
    return !text1_->isHidden() || !combo1_->isHidden() || !command1_->isHidden();
}

void NGrid::Yield() {
    QCoreApplication::processEvents();
}

void NGrid::PlaceEditor(QWidget* editor, bool cellHeight) {
    QRect cell = view_->CellRect(Row(), Col());
    if (cell.isEmpty()) {
        view_->ShowCurrent();
        cell = view_->CellRect(Row(), Col());
    }
    const QPoint topLeft = view_->viewport()->mapTo(this, cell.topLeft());
    const int h = cellHeight ? cell.height() : editor->sizeHint().height();
    editor->setGeometry(topLeft.x(), topLeft.y(), cell.width(), h);
}

void NGrid::FocusGrid() {
    view_->setFocus(Qt::OtherFocusReason);
    if (EditorOpen()) CommitEdit();
}

void NGrid::WatchOutside(bool on) {
    if (on == watching_) return;
    watching_ = on;
    if (on) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
}

bool NGrid::Contains(const QObject* w) const {
    for (const QObject* o = w; o; o = o->parent())
        if (o == this) return true;
    return false;
}

void NGrid::ShowTextEditor() {
    PlaceEditor(text1_, true);
    QPalette pal = text1_->palette();
    pal.setColor(QPalette::Base, ResolveGridColor(model_.Flex().backColor, palette()));
    pal.setColor(QPalette::Text, ResolveGridColor(model_.Flex().foreColor, palette()));
    text1_->setPalette(pal);
    text1_->setFont(font());
    text1_->setText(QString::fromStdString(model_.Flex().At(Row(), Col()).text));
    text1_->selectAll();
    text1_->show();
    text1_->raise();
    text1_->setFocus(Qt::OtherFocusReason);
    WatchOutside(true);
}

void NGrid::ShowCombo() {
    const int r = Row(), c = Col();
    emit ComboShow(r, c);
    Yield();
    const FlexGrid::Cell& cell = model_.Flex().At(Row(), Col());
    QPalette pal = combo1_->palette();
    const QColor back =
        ResolveGridColor(cell.backColor ? cell.backColor : model_.Flex().backColor, palette());
    const QColor fore =
        ResolveGridColor(cell.foreColor ? cell.foreColor : model_.Flex().foreColor, palette());
    pal.setColor(QPalette::Button, back);
    pal.setColor(QPalette::Base, back);
    pal.setColor(QPalette::ButtonText, fore);
    pal.setColor(QPalette::Text, fore);
    combo1_->setPalette(pal);
    combo1_->setFont(font());
    PlaceEditor(combo1_, false);
    int index = -1;
    const QString text = QString::fromStdString(cell.text);
    for (int i = 0; i < combo1_->count(); ++i) {
        if (combo1_->itemText(i) == text) {
            index = i;
            break;
        }
    }
    combo1_->setCurrentIndex(index);
    comboChosen_ = false;
    // Choosing the cell's own item counts as a choice; the cell keeps its text.
    if (index >= 0) OnComboChosen();
    combo1_->show();
    combo1_->raise();
    combo1_->setFocus(Qt::OtherFocusReason);
    WatchOutside(true);
}

void NGrid::OnComboChosen() {
    FocusGrid();
    Yield();
    emit ComboClick(Row(), Col(), QString::fromStdString(model_.Flex().At(Row(), Col()).text));
}

void NGrid::ShowButton() {
    const FlexGrid::Cell& cell = model_.Flex().At(Row(), Col());
    QPalette pal = command1_->palette();
    pal.setColor(
        QPalette::Button,
        ResolveGridColor(cell.backColor ? cell.backColor : model_.buttonBackColor, palette()));
    command1_->setPalette(pal);
    command1_->setFont(font());
    command1_->setText(QString::fromStdString(cell.text));
    PlaceEditor(command1_, true);
    command1_->show();
    command1_->raise();
    command1_->setFocus(Qt::OtherFocusReason);
    WatchOutside(true);
}

void NGrid::ToggleCheck() {
    model_.SetChecked(!model_.Checked());
    emit CheckClick(Row(), Col());
}

void NGrid::CommitEdit() {
    if (committing_) return;
    committing_ = true;
    auto hide = [this](QWidget* w) {
        if (w->hasFocus()) view_->setFocus(Qt::OtherFocusReason);
        w->hide();
    };
    const int r = Row(), c = Col();
    FlexGrid& flex = model_.Flex();
    if (!text1_->isHidden()) {
        if (model_.IsEditable(r, c)) flex.SetText(r, c, text1_->text().toStdString());
        hide(text1_);
        text1_->clear();
    } else if (!combo1_->isHidden()) {
        // Only a choice writes the cell; closing the list any other way leaves it.
        if (comboChosen_ && combo1_->currentIndex() >= 0 && model_.IsEditable(r, c))
            flex.SetText(r, c, combo1_->currentText().toStdString());
        hide(combo1_);
        combo1_->clear();
        comboChosen_ = false;
    } else if (!command1_->isHidden()) {
        hide(command1_);
        command1_->setText({});
    }
    WatchOutside(false);
    committing_ = false;
    emit LeaveCell();
}

void NGrid::Clear() {
    committing_ = true;
    model_.Clear();
    for (QWidget* w : {static_cast<QWidget*>(text1_), static_cast<QWidget*>(combo1_),
                       static_cast<QWidget*>(command1_)}) {
        if (w->hasFocus()) view_->setFocus(Qt::OtherFocusReason);
        w->hide();
    }
    text1_->clear();
    combo1_->setCurrentIndex(-1);
    command1_->setText({});
    comboChosen_ = false;
    WatchOutside(false);
    committing_ = false;
}

void NGrid::ComboAddItem(const QString& newValue) {
    combo1_->addItem(newValue);
}

void NGrid::ComboClear() {
    combo1_->clear();
}

int NGrid::ComboListIndex() const {
    return combo1_->currentIndex();
}

void NGrid::SetComboListIndex(int index) {
    if (index < -1 || index >= combo1_->count()) return;
    combo1_->setCurrentIndex(index);
    if (!combo1_->isHidden()) comboChosen_ = true;
    OnComboChosen();
}

QString NGrid::ComboText() const {
    return combo1_->currentText();
}

void NGrid::FitColWidth(int c) {
    if (c < 0 || c >= Cols()) return;
    const QFontMetrics fm = view_->fontMetrics();
    int px = 0;
    for (int r = 0; r < Rows(); ++r)
        px = std::max(px, fm.horizontalAdvance(QString::fromStdString(TextMatrix(r, c))));
    // The cell's text stands 2 pixels in from the left and 3 from the right line.
    const int twips = view_->Twips(px + 6);
    if (twips > ColWidth(c)) SetColWidth(c, twips);
}

int NGrid::ComboHeight() {
    combo1_->setFont(font());
    return view_->Twips(combo1_->sizeHint().height());
}

int NGrid::TextMaxLength() const {
    return text1_->maxLength() == 32767 ? 0 : text1_->maxLength();
}

void NGrid::SetTextMaxLength(int n) {
    if (n < 0) return;
    text1_->setMaxLength(n == 0 ? 32767 : n);
    if (model_.PropertyChanged) model_.PropertyChanged("TextMaxLength");
}

void NGrid::SetRedraw(bool on) {
    model_.Flex().redraw = on;
    if (on) view_->Refresh();
    if (model_.PropertyChanged) model_.PropertyChanged("Redraw");
}

void NGrid::SetEnabled(bool on) {
    model_.Flex().enabled = on;
    view_->setEnabled(on);
}

void NGrid::MSFlexGrid1_MouseWheel(int wParam) {
    FlexGrid& flex = model_.Flex();
    if (wParam < 0) {
        if (flex.Row() < flex.Rows() - 1) {
            flex.SetRow(flex.Row() + 1);
            if (!flex.RowIsVisible(flex.Row())) flex.SetTopRow(flex.TopRow() + 1);
        }
    } else if (flex.Row() > flex.FixedRows()) {
        flex.SetRow(flex.Row() - 1);
        if (!flex.RowIsVisible(flex.Row())) flex.SetTopRow(flex.TopRow() - 1);
    }
}

void NGrid::CopyToClipboard(bool cut) {
    const std::string text = cut ? model_.Cut() : model_.CopyText();
    QClipboard* cb = QGuiApplication::clipboard();
    cb->clear();
    cb->setText(QString::fromStdString(text));
}

void NGrid::PasteFromClipboard() {
    const std::optional<std::pair<int, int>> refused =
        model_.Paste(QGuiApplication::clipboard()->text().toStdString());
    if (refused) SayNotTaken(refused->first, refused->second);
}

bool NGrid::OnGridKey(QKeyEvent* e) {
    if (e->matches(QKeySequence::Copy)) {
        CopyToClipboard(false);
        return true;
    }
    if (e->matches(QKeySequence::Cut)) {
        CopyToClipboard(true);
        return true;
    }
    if (e->matches(QKeySequence::Paste)) {
        PasteFromClipboard();
        return true;
    }
    const bool editable = model_.IsEditable(Row(), Col());
    switch (e->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // Editing starts from an empty text.
            if (editable) {
                ShowTextEditor();
                text1_->clear();
            } else {
                SayNotTaken(Row(), Col());
            }
            return true;
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return false;
        default:
            break;
    }
    const QString text = e->text();
    if (text.isEmpty() || !text[0].isPrint() ||
        (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    if (editable) {
        ShowTextEditor();
        text1_->setText(text);
        text1_->setCursorPosition(text.size());
    } else {
        SayNotTaken(Row(), Col());
    }
    return true;
}

std::string NGrid::CellName(int r, int c) const {
    std::string name;
    auto add = [&name](const std::string& t) {
        const std::string part(TrimBlanks(t));
        if (part.empty()) return;
        if (!name.empty()) name += " - ";
        name += part;
    };
    if (FixedCols() > 0 && c >= FixedCols()) add(TextMatrix(r, 0));
    if (FixedRows() > 0 && r >= FixedRows()) add(TextMatrix(0, c));
    return name;
}

void NGrid::SayNotTaken(int r, int c) {
    const std::string name = CellName(r, c);
    notTaken_ = "Not taken: " + (name.empty() ? std::string("this cell") : "the cell " + name) +
                " is read-only.";
    QApplication::beep();
    const QRect cell = view_->CellRect(r, c);
    const QPoint at = view_->viewport()->mapToGlobal(cell.isEmpty() ? QPoint() : cell.bottomLeft());
    QToolTip::showText(at, QString::fromStdString(notTaken_), view_);
    emit NotTaken(r, c);
}

void NGrid::OnGridClick() {
    emit Click();
    Yield();
    const int r = Row(), c = Col();
    if (MouseRow() != r || MouseCol() != c || model_.Flex().IsFixed(r, c)) return;
    const int type = model_.CellType(r, c);
    if (type == kCellCombo) {
        ShowCombo();
    } else if (type == kCellCheck) {
        ToggleCheck();
    }
}

void NGrid::OnGridDblClick() {
    emit DblClick();
    Yield();
    const int r = Row(), c = Col();
    if (MouseRow() == r && MouseCol() == c && model_.CellType(r, c) == kCellText &&
        model_.IsEditable(r, c))
        ShowTextEditor();
}

void NGrid::OnGridMouseMove() {
    const int mr = MouseRow(), mc = MouseCol();
    const bool onButton =
        mr >= 0 && model_.CellType(mr, mc) == kCellButton && !model_.Flex().IsFixed(mr, mc);
    const bool away = Row() != mr || Col() != mc;
    if (onButton && command1_->isHidden()) {
        if (text1_->isHidden() && combo1_->isHidden()) {
            model_.Flex().SetRow(mr);
            model_.Flex().SetCol(mc);
            ShowButton();
        }
    } else if (!command1_->isHidden() && (!onButton || away)) {
        CommitEdit();
    }
}

void NGrid::OnFocusChanged(QWidget* old, QWidget* now) {
    Q_UNUSED(old);
    // The window losing activation is no move of the focus.
    if (!now) return;
    const bool inside = Contains(now);
    if (inside == focusWithin_) return;
    focusWithin_ = inside;
    if (inside) {
        emit GotFocus();
    } else {
        emit LostFocus();
    }
}

bool NGrid::eventFilter(QObject* obj, QEvent* e) {
    const QEvent::Type t = e->type();
    if (t == QEvent::FocusOut && (obj == text1_ || obj == combo1_ || obj == command1_)) {
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        // A list popping up or another window coming to the front leaves the edit open.
        if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason &&
            !static_cast<QWidget*>(obj)->isHidden())
            CommitEdit();
        return false;
    }
    if (t == QEvent::KeyPress && obj == text1_) {
        auto* k = static_cast<QKeyEvent*>(e);
        switch (k->key()) {
            case Qt::Key_Escape:
                text1_->setText(QString::fromStdString(model_.Flex().At(Row(), Col()).text));
                FocusGrid();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
            case Qt::Key_Down:
                FocusGrid();
                if (Row() < Rows() - 1) {
                    model_.Flex().SetRow(Row() + 1);
                    view_->ShowCurrent();
                }
                return true;
            case Qt::Key_Up:
                FocusGrid();
                if (Row() > FixedRows()) {
                    model_.Flex().SetRow(Row() - 1);
                    view_->ShowCurrent();
                }
                return true;
            case Qt::Key_Tab:
            case Qt::Key_Backtab: {
                // The edit is committed and Tab goes on to the next cell, not to the
                // dialog's next control (unless the grid's last cell was edited).
                const bool next = k->key() == Qt::Key_Tab && !(k->modifiers() & Qt::ShiftModifier);
                FocusGrid();
                if (!view_->MoveByTab(next)) focusNextPrevChild(next);
                return true;
            }
            default:
                return false;
        }
    }
    if (t == QEvent::KeyPress && obj == combo1_ &&
        static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
        FocusGrid();
        return true;
    }
    // An editor open: a press or a shortcut anywhere else commits first, so a dialog's button
    // sees the edited text in its Click even when it takes no focus.
    if (watching_ && (t == QEvent::MouseButtonPress || t == QEvent::Shortcut) &&
        obj->isWidgetType() && !Contains(obj) && EditorOpen())
        CommitEdit();
    return QWidget::eventFilter(obj, e);
}

}  // namespace nolv
