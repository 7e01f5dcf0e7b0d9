#include "shared/library_messages.h"

#include <array>

namespace nolv {

namespace {

std::array<std::vector<std::string>, 1> gLibraryMessages;

}  // namespace

void KeepLibraryMessages(Library which, std::vector<std::string> texts) {
    gLibraryMessages[static_cast<size_t>(which)] = std::move(texts);
}

std::vector<std::string> LibraryMessages() {
    std::vector<std::string> all;
    for (const std::vector<std::string>& texts : gLibraryMessages)
        all.insert(all.end(), texts.begin(), texts.end());
    return all;
}

}  // namespace nolv
