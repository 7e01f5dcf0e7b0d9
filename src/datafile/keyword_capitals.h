#pragma once
// The capitals of a section's keywords, kept while a section's lines are read.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/item_text.h"
#include "platform/text_upper.h"

namespace nolv {

// The capitals of a section's keywords. A record's lines name the keywords of the record
// before in the same order, so a line's keyword is nearly always the one after the last one
// taken: its capitals are then those made before.
class KeywordCapitals {
  public:
    struct Kept {
        std::string text;  // as in the file
        std::string key;   // in capitals
    };
    // The keyword with its capitals, valid until the next call.
    const Kept& Take(std::string_view keyword) {
        if (next_ < kept_.size() && SameText(kept_[next_].text, keyword)) return kept_[next_++];
        return Other(keyword);
    }
    void Clear() {
        kept_.clear();
        next_ = 0;
    }

  private:
    // A record's first line, or a keyword not met at this place before: kept after the
    // others (the list starts again past more keywords than any record has).
    [[gnu::noinline]] const Kept& Other(std::string_view keyword) {
        if (!kept_.empty() && SameText(kept_[0].text, keyword)) {
            next_ = 0;
        } else {
            if (kept_.size() >= 512) kept_.clear();
            kept_.push_back({std::string(keyword), UCase(keyword)});
            next_ = kept_.size() - 1;
        }
        return kept_[next_++];
    }
    std::vector<Kept> kept_;
    size_t next_ = 0;
};

}  // namespace nolv
