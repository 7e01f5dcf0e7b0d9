#include "datafile/data_sections.h"

#include "datafile/sections.h"

#include "shared/run_log.h"

namespace nolv {

void ReportClearedRefs(const std::string& word, const std::string& number) {
    RunLog(word + " " + number + " : a connection or reference to a line that does not exist was cleared.");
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
