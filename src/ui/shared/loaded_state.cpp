#include "ui/shared/loaded_state.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <optional>

namespace nolv {

namespace {

// What a control shows, none for a control that holds no value.
std::optional<QString> StateOf(const QWidget* w) {
    if (auto* e = qobject_cast<const QLineEdit*>(w)) return e->text();
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return QString::number(c->currentIndex()) + '\n' + c->currentText();
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isCheckable() ? std::optional<QString>(b->isChecked() ? "1" : "0") : std::nullopt;
    if (auto* t = qobject_cast<const QPlainTextEdit*>(w)) return t->toPlainText();
    if (auto* l = qobject_cast<const QListWidget*>(w)) {
        QString s;
        for (int i = 0; i < l->count(); ++i) s += l->item(i)->text() + '\n';
        return s;
    }
    return std::nullopt;
}

}  // namespace

void LoadedState::NoteAll(const QWidget* root) {
    noted_.clear();
    for (const QWidget* w : root->findChildren<QWidget*>()) Note(w);
}

void LoadedState::Note(const QWidget* control) {
    if (!control) return;
    if (const std::optional<QString> s = StateOf(control)) noted_.insert(control, *s);
}

bool LoadedState::Changed(const QWidget* control) const {
    const auto it = noted_.find(control);
    return it == noted_.end() || StateOf(control) != *it;
}

}  // namespace nolv
