#pragma once
// Fixture of the option dialog tests: a new project, a scripted host, a settings folder of
// its own, a scripted colour chooser, and lookups of the dialogs' named controls.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "model/globals.h"
#include "model/new_project.h"
#include "platform/host.h"
#include "ui/dialogs/options/options_kit.h"
#include "ui/ui_test_support.h"

namespace nolv::test {

struct OptionsFixture : ::testing::Test {
    ScriptedHost scripted;
    std::unique_ptr<ScopedHost> installed;
    QTemporaryDir dir;

    void SetUp() override {
        App();
        installed = std::make_unique<ScopedHost>(scripted);
        NewProject();
        gRunning = 0;
        gDirIni = dir.path().toStdString() + "/";
        std::string units = "Metric";
        SetUnitSet(units);
    }
    void TearDown() override {
        SetColourChooser({});
        SetMailOpener({});
        installed.reset();
    }
    std::string IniPath() const { return dir.path().toStdString() + "/Nolv.ini"; }
    bool IniExists() const { return std::ifstream(IniPath()).good(); }
    std::string IniText() const {
        std::ifstream f(IniPath(), std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
};

template <class T>
T* Child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(name);
    EXPECT_NE(c, nullptr) << name;
    return c;
}
inline QLineEdit* Edit(QWidget* w, const char* name) {
    return Child<QLineEdit>(w, name);
}
inline QComboBox* Combo(QWidget* w, const char* name) {
    return Child<QComboBox>(w, name);
}
inline QCheckBox* CheckBox(QWidget* w, const char* name) {
    return Child<QCheckBox>(w, name);
}
inline void Click(QWidget* w, const char* name) {
    Child<QAbstractButton>(w, name)->click();
}
inline QString HelpText(QWidget* w) {
    return Child<QLabel>(w, "lblHelp")->text();
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace nolv::test
