#pragma once
// The one QApplication of the UI test binary, made on first use (other UI tests may have made
// it already).

#include <QApplication>

namespace nolv {

inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "test_ui";
    static char* argv[] = {name, nullptr};
    if (QApplication::instance() == nullptr) new QApplication(argc, argv);
    return *static_cast<QApplication*>(QApplication::instance());
}

}  // namespace nolv
