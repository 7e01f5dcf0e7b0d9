#include "datafile/data_sections.h"

#include <memory>

#include "datafile/sections.h"
#include "shared/ordered_blocks.h"
#include "shared/run_log.h"

namespace nolv {

namespace {

// Records formatted in one block: about 30 kB of lines' text, less of the smaller
// records, so a round of blocks holds little of the file.
constexpr int32_t kRecordsPerBlock = 8;
// The numbers whose texts a block's writer keeps (2^bits): a block's records repeat many
// values, the file's writer keeps more.
constexpr int kBlockRecentBits = 12;

}  // namespace

void WriteRecordsInOrder(DataLineWriter& w, int32_t count,
                         const std::function<void(DataLineWriter&, int32_t)>& write) {
    if (!SpreadsInOrder(count, kRecordsPerBlock)) {
        for (int32_t i = 0; i < count; ++i) write(w, i);
        return;
    }
    // A writer per thread at work (each keeps the texts of the numbers it wrote lately); the
    // texts of the blocks of a round wait in slots.
    BlockTools<DataLineWriter> writers(
        [] { return std::make_unique<DataLineWriter>(kBlockRecentBits); });
    std::vector<std::string> slots(static_cast<size_t>(RoundSlots()));
    MakeInOrder(
        count, kRecordsPerBlock,
        [&](int32_t begin, int32_t end, int32_t slot) {
            writers.With([&](DataLineWriter& own) {
                // What a fault leaves of the block is handed on, as one writer would have.
                struct Keep {
                    DataLineWriter& own;
                    std::string& into;
                    ~Keep() {
                        try {
                            own.TakeLines(into);
                        } catch (...) {
                            into.clear();
                        }
                    }
                } keep{own, slots[static_cast<size_t>(slot)]};
                for (int32_t i = begin; i < end; ++i) write(own, i);
            });
        },
        [&](int32_t slot) { w.PutLines(slots[static_cast<size_t>(slot)]); });
}

void ReportClearedRefs(DataReadContext& ctx, const std::string& word, const std::string& number) {
    ReportReadFault(ctx, word + " " + number +
                             " : a connection or reference to a line that does not exist was "
                             "cleared.");
}

const std::vector<DataSection>& DataSections() {
    // Writing order of the file; the reader finds a section by its word.
    static const std::vector<DataSection> sections = [] {
        std::vector<DataSection> v;
        v.push_back(GenSection());
        v.push_back(PipeSection());
        v.push_back(FeedSection());
        v.push_back(ProdSection());
        v.push_back(ValveSection());
        v.push_back(CheckSection());
        v.push_back(FOSection());
        v.push_back(HXSection());
        v.push_back(PumpSection());
        v.push_back(CompSection());
        v.push_back(MiscSection());
        v.push_back(ExpandSection());
        v.push_back(JuncSection());
        v.push_back(TeeSection());
        v.push_back(VesselSection());
        v.push_back(SymbolSection());
        v.push_back(ToolsSection());
        v.push_back(PseudoSection());
        v.push_back(PipeDataSection());
        return v;
    }();
    return sections;
}

}  // namespace nolv
