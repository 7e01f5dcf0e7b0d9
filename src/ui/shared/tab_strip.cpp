#include "ui/shared/tab_strip.h"

#include <QComboBox>
#include <QTabWidget>
#include <QVBoxLayout>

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
    return dialog ? dialog->findChild<QTabWidget*>(kTabStripName, Qt::FindDirectChildrenOnly)
                  : nullptr;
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

}  // namespace nolv
