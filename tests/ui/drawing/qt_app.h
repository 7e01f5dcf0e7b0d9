#pragma once
// The drawing tests share the UI test binary's application object.

#include "ui/ui_test_support.h"

namespace nolv {

inline QApplication& TestApp() {
    return test::App();
}

}  // namespace nolv
