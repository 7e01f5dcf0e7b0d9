#include "datafile/keyword_table.h"

#include <optional>
#include <unordered_map>

#include "shared/unit_convert.h"

namespace nolv {

namespace {

// A per-case text between the file's form and the user's (code -1: to the file, -2 and -3:
// from it). A file repeats a few such texts thousands of times ("0", a roughness), and the
// conversion depends on nothing but the text and the code: a converted text is kept for the
// next same one. A text that cannot be converted stays as it stands and goes to the read's
// refused handler (it is tried again each time, so every failure is told).
std::string ConvertCaseText(const std::string& text, int32_t code, const DataReadContext* ctx) {
    if (text.empty()) return text;
    thread_local std::unordered_map<std::string, std::string> kept[3];
    auto& done = kept[code + 3];
    if (auto hit = done.find(text); hit != done.end()) return hit->second;
    std::optional<std::string> converted = ConvertNumText(text, code);
    if (!converted) {
        if (ctx && ctx->refused) ctx->refused(text);
        return text;
    }
    if (done.size() >= 4096) done.clear();
    return done.emplace(text, std::move(*converted)).first->second;
}

}  // namespace

std::string CaseTextToFile(const std::string& text) {
    return ConvertCaseText(text, -1, nullptr);
}

std::string CaseTextFromFile(const std::string& text, int32_t code, const DataReadContext& ctx) {
    if (code < -3 || code > -1)
        return text.empty() ? text : ConvertNumText(text, code).value_or(text);
    return ConvertCaseText(text, code, &ctx);
}

}  // namespace nolv
