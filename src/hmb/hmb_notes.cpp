// Warnings of the balance kept for its report, and the per-case values it reads as one number.

#include <algorithm>
#include <mutex>

#include "hmb/hmb_common.h"
#include "shared/case_text.h"
#include "shared/format_num.h"

namespace nolv {

namespace {

std::mutex gNotesLock;
std::vector<std::string> gNotes;

}  // namespace

void HmbNote(const std::string& text) {
    RunLogOnce(text);
    const std::lock_guard<std::mutex> lock(gNotesLock);
    if (std::find(gNotes.begin(), gNotes.end(), text) == gNotes.end()) gNotes.push_back(text);
}

std::vector<std::string> TakeHmbNotes() {
    const std::lock_guard<std::mutex> lock(gNotesLock);
    std::vector<std::string> out;
    out.swap(gNotes);
    return out;
}

double FirstCaseEntry(const std::string& text, const std::string& what) {
    const double v = StrVal(text);
    if (text.find(';') != std::string::npos)
        HmbNote("Warning! " + what + " has one entry per case (" + text + "): the first, " +
                GetCaseData(text, 1) + ", is used in every case.");
    return v;
}

}  // namespace nolv
