#pragma once
// Support of the equipment dialog tests: a fresh project with the shipped pipe database, a
// scripted host that also answers file choices, and small accessors of the dialogs' controls.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <deque>
#include <memory>
#include <string>

#include "datafile/data_file.h"
#include "hydraulics/models/pipe_db.h"
#include "model/globals.h"
#include "model/kinds.h"
#include "model/new_project.h"
#include "platform/host.h"
#include "shared/units.h"
#include "ui/ui_test_support.h"

namespace nolv::test {

// ScriptedHost that also answers the file chooser from a queue ("" = cancelled).
class DialogHost : public ScriptedHost {
  public:
    std::deque<std::string> files;
    std::string ChooseFile(bool, const std::string&, const std::string&,
                           const std::string&) override {
        if (files.empty()) return {};
        std::string f = files.front();
        files.pop_front();
        return f;
    }
    std::vector<std::string> Texts() const {
        std::vector<std::string> t;
        for (const auto& m : messages) t.push_back(m.text);
        return t;
    }
};

// A new project in the given unit set with the shipped pipe database.
class LineDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        App();
        NewProject();
        gDirLib = std::string(NOLV_SOURCE_DIR) + "/data/Lib/";
        PipeDB_Read();
        UseUnits("Metric");
    }
    void UseUnits(const std::string& set) {
        Units = set;
        SetUnitSet(Units);
    }

    DialogHost host_;
    ScopedHost scoped_{host_};
};

// LineDialogTest with one item of every kind that has an equipment dialog.
class EveryEquipmentTest : public LineDialogTest {
  protected:
    void SetUp() override {
        LineDialogTest::SetUp();
        for (Kind k :
             {Kind::Pipe, Kind::Feed, Kind::Prod, Kind::Valve, Kind::Check, Kind::Pump, Kind::Comp,
              Kind::FO, Kind::HX, Kind::Misc, Kind::Expand, Kind::Junc, Kind::Tee, Kind::Vessel})
            AddItem(k);
    }
};

// A maker of a dialog D of arguments a, for tables of dialogs.
template <class D, class... A>
auto MakeDialog(A... a) {
    return [=] { return std::make_unique<D>(a...); };
}

template <class T = QWidget>
T* Child(const QWidget* w, const char* name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}

inline std::string Text(const QWidget* w, const char* name) {
    QObject* o = w->findChild<QObject*>(name);
    if (auto* e = qobject_cast<QLineEdit*>(o)) return e->text().toStdString();
    if (auto* l = qobject_cast<QLabel*>(o)) return l->text().toStdString();
    if (auto* c = qobject_cast<QComboBox*>(o)) return c->currentText().toStdString();
    ADD_FAILURE() << "no text control " << name;
    return {};
}

inline void SetText(const QWidget* w, const char* name, const std::string& text) {
    Child<QLineEdit>(w, name)->setText(QString::fromStdString(text));
}

inline void Choose(const QWidget* w, const char* combo, const std::string& entry) {
    QComboBox* c = Child<QComboBox>(w, combo);
    int i = c->findText(QString::fromStdString(entry));
    ASSERT_GE(i, 0) << combo << " has no " << entry;
    c->setCurrentIndex(i);
}

}  // namespace nolv::test
