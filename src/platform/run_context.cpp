#include "platform/run_context.h"

#include <algorithm>

namespace nolv {

namespace {
thread_local RunContext* tRun = nullptr;
}  // namespace

bool RunContext::FirstTold(const std::string& kind, const std::string& key) {
    std::string name;
    name.reserve(kind.size() + 1 + key.size());
    name.append(kind).append(1, '\n').append(key);
    const std::lock_guard<std::mutex> guard(lock_);
    return told_.insert(std::move(name)).second;
}

void RunContext::Note(const std::string& text) {
    const std::lock_guard<std::mutex> guard(lock_);
    if (std::find(notes_.begin(), notes_.end(), text) == notes_.end()) notes_.push_back(text);
}

std::vector<std::string> RunContext::TakeNotes() {
    const std::lock_guard<std::mutex> guard(lock_);
    std::vector<std::string> out;
    out.swap(notes_);
    return out;
}

RunContext::~RunContext() {
    // The later parts may refer to the earlier ones: they go first.
    while (!parts_.empty()) parts_.pop_back();
}

void* RunContext::FindPart(const void* key, OwnedPart (*make)()) {
    const std::lock_guard<std::mutex> guard(lock_);
    for (const PartSlot& slot : parts_)
        if (slot.key == key) return slot.part.get();
    parts_.push_back({key, make()});
    return parts_.back().part.get();
}

RunContext* ThisRun() noexcept {
    return tRun;
}

RunScope::RunScope(RunContext* run) noexcept : outer_(tRun) {
    tRun = run;
}

RunScope::~RunScope() {
    tRun = outer_;
}

}  // namespace nolv
