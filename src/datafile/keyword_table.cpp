#include "datafile/keyword_table.h"

#include <optional>
#include <unordered_map>
#include <vector>

#include "shared/run_log.h"
#include "shared/unit_convert.h"

namespace nolv {

namespace {

// A per-case text between the file's form and the user's (code -1: to the file, -2 and -3:
// from it). A file repeats a few such texts thousands of times ("0", a roughness), and the
// conversion depends on nothing but the text and the code: a converted text is kept in `done`
// for the next same one (the writer's own when written, the read's own when read: never the
// thread's, whose state would need a destructor registered at its first use, which the C
// library cannot fail softly; platform/short_text.h). A text that cannot be converted is not
// kept (it is tried again each time, so every failure is told): nullopt, with the refused
// entry of a text from the file. A text with an entry read by its leading number alone goes
// to `once`.
thread_local const WritingAt* tWritingAt = nullptr;

const std::string* ConvertCaseText(const std::string& text, int32_t code, CaseEntryFault& refused,
                                   std::unordered_map<std::string, std::string>& done,
                                   std::string* partEntry = nullptr, std::string* once = nullptr) {
    if (auto hit = done.find(text); hit != done.end()) return &hit->second;
    std::optional<std::string> converted;
    if (code == -1 && tWritingAt) {
        // The failure is told with the line that keeps the text as it stands.
        std::vector<RunLogEntry> held;
        {
            const RunLogCapture capture(held);
            converted = ConvertNumText(text, code);
        }
        if (!converted)
            for (RunLogEntry& e : held) e.text += WritingAt::Text() + ". Input = " + text;
        ReplayRunLog(held);
    } else if (code == -1) {
        converted = ConvertNumText(text, code);
    } else {
        converted = CaseTextFromFileForm(text, code == -3, refused, partEntry);
    }
    if (!converted) return nullptr;
    // A text with an entry read by its leading number alone is not kept either: each line
    // that holds it is told.
    if (partEntry && !partEntry->empty()) {
        *once = std::move(*converted);
        return once;
    }
    if (done.size() >= 4096) done.clear();
    return &done.emplace(text, std::move(*converted)).first->second;
}

}  // namespace

WritingAt::WritingAt(std::string_view section, int32_t index, const std::string* number) noexcept
    : section_(section), index_(index), number_(number), outer_(tWritingAt) {
    tWritingAt = this;
}

WritingAt::~WritingAt() {
    tWritingAt = outer_;
}

std::string WritingAt::Text() {
    const WritingAt* at = tWritingAt;
    if (!at) return {};
    std::string t = " at " + std::string(at->section_) + " " + std::to_string(at->index_);
    if (at->number_ && !at->number_->empty()) t += " (" + *at->number_ + ")";
    return t + " " + std::string(at->keyword_);
}

namespace {

// A write fault that names the record line it was met on.
class NamedWriteFault : public RtError {
  public:
    using RtError::RtError;
};

}  // namespace

void WritingAt::RaiseNamed(const RtError& e) {
    if (dynamic_cast<const NamedWriteFault*>(&e) != nullptr || !tWritingAt) throw;
    throw NamedWriteFault(e.number(), e.description() + Text());
}

std::string CaseTextToFile(DataLineWriter& w, const std::string& text) {
    if (text.empty()) return text;
    CaseEntryFault unused;
    const std::string* converted = ConvertCaseText(text, -1, unused, w.Converted());
    return converted ? *converted : text;
}

std::string LackedItemsText(std::size_t lacking, const std::vector<std::string>& labels) {
    if (labels.empty())
        return lacking == 1 ? "its last item" : "its last " + std::to_string(lacking) + " items";
    std::string text = labels.size() == 1 ? "its unit label " : "its unit labels ";
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) text += i + 1 == labels.size() ? " and " : ", ";
        text += "\"" + labels[i] + "\"";
    }
    return text;
}

void ReadCaseText(DataItemReader& in, std::string& field, int32_t code,
                  const DataReadContext& ctx) {
    // A normal read reads into the field as it stands, then converts it; an import reads into
    // a room of its own, so a refused text leaves the field as it was. An empty text (many
    // per-case texts are) is its own form.
    std::string room;
    std::string* into = ctx.import ? &room : &field;
    const std::string& text = *into;
    in.Text(*into);
    if (text.empty()) {
        field.clear();
        return;
    }
    CaseEntryFault refused;
    std::string part, once;
    if (const std::string* converted =
            ConvertCaseText(text, code, refused, ctx.convertedTexts[code + 3],
                            ctx.partNumber ? &part : nullptr, &once)) {
        if (!part.empty()) ctx.partNumber(part);
        field = *converted;
        return;
    }
    if (ctx.refused) ctx.refused(text, refused);
}

}  // namespace nolv
