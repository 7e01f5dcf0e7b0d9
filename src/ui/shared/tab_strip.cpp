#include "ui/shared/tab_strip.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

#include "ui/shared/twips.h"

namespace nolv {

namespace {

constexpr char kTabStripName[] = "tabStrip";

// Blanks only, as the stored texts are padded: tabs and line breaks are kept.
QString TrimBlanks(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s[b] == ' ') ++b;
    while (e > b && s[e - 1] == ' ') --e;
    return s.mid(b, e - b);
}

}  // namespace

QTabWidget* TabStrip_Of(const QWidget* dialog) {
    // Its own child, or laid out in a body of the dialog (a scrolling one).
    return dialog ? dialog->findChild<QTabWidget*>(kTabStripName) : nullptr;
}

QTabWidget* TabStrip_Create(QWidget* dialog, int left, int top, int width, int height,
                            const QStringList& captions, const QList<QWidget*>& pages,
                            int selected) {
    if (!dialog) return nullptr;
    if (QTabWidget* existing = TabStrip_Of(dialog)) return existing;
    auto* tabs = new QTabWidget(dialog);
    tabs->setObjectName(kTabStripName);
    tabs->setFont(dialog->font());
    tabs->setGeometry(TwipsRect(left, top, width, height, dialog));
    for (int i = 0; i < captions.size(); ++i) {
        QWidget* page = i < pages.size() ? pages[i] : nullptr;
        if (!page) page = new QWidget;
        tabs->addTab(page, captions[i]);
    }
    // Pages without a caption have no tab and stay hidden.
    for (int i = static_cast<int>(captions.size()); i < pages.size(); ++i)
        if (pages[i]) pages[i]->hide();
    tabs->show();
    TabStrip_Show(dialog, selected);
    return tabs;
}

void TabStrip_Show(QWidget* dialog, int index) {
    QTabWidget* tabs = TabStrip_Of(dialog);
    if (!tabs || index < 0 || index >= tabs->count()) return;
    tabs->setCurrentIndex(index);
}

int ComboFindText(const QComboBox* combo, const QString& text, int defaultIndex) {
    if (!combo) return defaultIndex;
    const QString wanted = TrimBlanks(text);
    for (int i = 0; i < combo->count(); ++i)
        if (TrimBlanks(combo->itemText(i)) == wanted) return i;
    return defaultIndex;
}

int ComboTypedIndex(const QComboBox* combo, const QString& typed, int current) {
    if (!combo || typed.isEmpty()) return -1;
    const int n = combo->count();
    auto text = [&](int i) { return TrimBlanks(combo->itemText(i)); };
    auto equal = [&](const QString& wanted) {
        for (int i = 0; i < n; ++i)
            if (text(i).compare(wanted, Qt::CaseInsensitive) == 0) return i;
        return -1;
    };
    // A burst that names an entry takes it: "22" is 22, never the size after 2 that "2"
    // typed twice would step to.
    if (typed.size() > 1)
        if (const int named = equal(typed); named >= 0) return named;
    if (typed.count(typed[0]) == typed.size()) {
        // One key, once or again: the entries it begins, the one it names exactly first, then
        // the others from the top. Typed once it picks the first of them; typed again in the
        // burst it steps from one of them to the next, round.
        const QString one = typed.left(1);
        std::vector<int> order;
        if (const int named = equal(one); named >= 0) order.push_back(named);
        for (int i = 0; i < n; ++i)
            if (text(i).startsWith(one, Qt::CaseInsensitive) && (order.empty() || i != order[0]))
                order.push_back(i);
        if (order.empty()) return -1;
        if (typed.size() == 1) return order.front();
        const auto at = std::find(order.begin(), order.end(), current);
        if (at == order.end()) return order.front();
        return std::next(at) == order.end() ? order.front() : *std::next(at);
    }
    if (const int named = equal(typed); named >= 0) return named;
    for (int i = 0; i < n; ++i)
        if (text(i).startsWith(typed, Qt::CaseInsensitive)) return i;
    return -1;
}

namespace {

// Keys typed into a combo (the box) or its list (the view).
class TypeAhead : public QObject {
  public:
    explicit TypeAhead(QComboBox* combo) : QObject(combo), combo_(combo) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || combo_->isEditable()) return false;
        auto* k = static_cast<QKeyEvent*>(e);
        const QString text = k->text();
        if (text.isEmpty() || !text[0].isPrint() || text[0].isSpace() ||
            (k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;
        if (!clock_.isValid() || clock_.elapsed() > QApplication::keyboardInputInterval())
            typed_.clear();
        clock_.start();
        typed_ += text;
        QAbstractItemView* list = combo_->view();
        const bool open = watched == list;
        const int current = open ? list->currentIndex().row() : combo_->currentIndex();
        const int pick = ComboTypedIndex(combo_, typed_, current);
        if (pick < 0) return true;
        if (open)
            list->setCurrentIndex(combo_->model()->index(pick, combo_->modelColumn()));
        else
            combo_->setCurrentIndex(pick);
        return true;
    }

  private:
    QComboBox* combo_;
    QString typed_;
    QElapsedTimer clock_;
};

}  // namespace

void ComboTypeAhead(QComboBox* combo) {
    if (!combo) return;
    auto* filter = new TypeAhead(combo);
    combo->installEventFilter(filter);
    combo->view()->installEventFilter(filter);
}

}  // namespace nolv
