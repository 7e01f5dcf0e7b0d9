#pragma once
// Text between the core's std::string (UTF-8) and Qt's QString.

#include <QString>
#include <string>

namespace nolv {

inline QString Q(const std::string& s) {
    return QString::fromStdString(s);
}

inline std::string Std(const QString& s) {
    return s.toStdString();
}

}  // namespace nolv
