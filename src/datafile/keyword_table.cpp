#include "datafile/keyword_table.h"

#include "shared/unit_convert.h"

namespace nolv {

std::string CaseTextToFile(const std::string& text) {
    if (text.empty()) return text;
    return ConvertNumText(text, -1).value_or(text);
}

std::string CaseTextFromFile(const std::string& text, int32_t code) {
    if (text.empty()) return text;
    return ConvertNumText(text, code).value_or(text);
}

}  // namespace nolv
