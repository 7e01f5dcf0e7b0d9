#pragma once
// The checks of a solved case's results against design limits and plausibility rules, all in
// one table (ResultChecks). Each row says where its findings go: the hydraulics report's
// "WARNINGS & ERRORS" section (ReportWarnings), the run log (logged by the final results after
// the item's own results, HydrResulFinalSub), or both. Both read their findings from here, so
// a check is written once whatever it feeds. The two checks that decide whether a converged
// case is a solution at all, CheckSolvedPressures and CheckSolvedDissipation, are no rows: the
// first breach of either ends its scan and becomes the case's verdict (docs/MAINTAINING.md,
// "Where a check on a case's results lives").

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "model/kinds.h"

namespace nolv {

enum class FindingLevel : uint8_t { Info, Warning, Error };

// Where a finding goes: flags.
enum FindingPlace : uint8_t { kToReport = 1, kToLog = 2, kToBoth = kToReport | kToLog };

struct CaseFinding {
    // The message as it stands: the level's word ("Error! ", "Warning! ", "Info ! "), then the
    // item and what was found.
    std::string text;
    FindingLevel level = FindingLevel::Warning;
    // The item it is about: its kind and index. A finding about the run's input stands among
    // the lines' findings as kind Pipe, item 0.
    Kind kind = Kind::Pipe;
    int32_t item = 0;
    // The report gives the item the error colour (ColourOnError) when it shows the finding.
    bool colour = false;
    uint8_t places = kToReport;
};

using FindingSink = std::function<void(const CaseFinding&)>;

// What a check writes its findings into: each is handed on at once, about the check's item
// and with its row's places.
class Findings {
  public:
    Findings(Kind kind, int32_t item, uint8_t places, const FindingSink& take)
        : kind_(kind), item_(item), places_(places), take_(take) {}

    // `what` follows the level's word; `colour`: the report gives the item the error colour.
    void Error(const std::string& what, bool colour = false) {
        Add(FindingLevel::Error, what, colour);
    }
    void Warning(const std::string& what, bool colour = false) {
        Add(FindingLevel::Warning, what, colour);
    }
    void Info(const std::string& what) { Add(FindingLevel::Info, what, false); }

  private:
    void Add(FindingLevel level, const std::string& what, bool colour);

    Kind kind_;
    int32_t item_;
    uint8_t places_;
    const FindingSink& take_;
};

// A row of the table: the checks of one item of a kind, whose findings go to `places`.
struct ResultCheck {
    Kind kind;
    uint8_t places;
    void (*check)(int32_t item, int32_t caseNo, Findings& f);
};

// The table, in the report's order: a kind's items come in the order its first row has in
// the table, each item's findings in the order of its kind's rows. A row added here reaches
// the report, the run log or both by its places and nothing else.
const std::vector<ResultCheck>& ResultChecks();

// For tests: adds a row at the end of the table for the guard's lifetime and takes it out
// again when the guard goes (guards nested in any order each take out their own row).
class ScopedResultCheck {
  public:
    explicit ScopedResultCheck(const ResultCheck& row);
    ~ScopedResultCheck();
    ScopedResultCheck(const ScopedResultCheck&) = delete;
    ScopedResultCheck& operator=(const ScopedResultCheck&) = delete;

  private:
    ResultCheck row_;
};

// The kinds of the table, in their order.
std::vector<Kind> FindingKinds();

// Hands on the findings of one item for the case, those of the rows that go to one of
// `places`, in the rows' order. Rows that go to none of them are not evaluated.
void ItemFindings(Kind kind, int32_t item, int32_t caseNo, uint8_t places, const FindingSink& take);

// Hands on the findings of the case that go to one of `places`, in the report's order. After
// the lines' come the run's own findings about its input, which only the report takes (the
// run log has them as the run found them): lines whose temperatures the run reset, input
// values the correlations were not made for.
void ForEachFinding(int32_t caseNo, uint8_t places, const FindingSink& take);

// Logs the item's findings that go to the run log, naming the item in their "Error!" lines.
void LogItemFindings(Kind kind, int32_t item, int32_t caseNo);

// Walks from line `from` along the flows (ahead) or against them (behind), item by item, to
// the feeds, products and vessels the flows reach, never through the item of kind `selfKind`
// and index `self` (0: none). `stop(kind, index)` is called for every other item met: true
// ends the way there. True when every way ended at an item `stop` took, false when one reached
// a feed, product or vessel (or a loose line end).
bool EveryWay(int32_t from, Kind selfKind, int32_t self, bool ahead,
              const std::function<bool(Kind, int32_t)>& stop);

// A pump on its curve in case caseNo that gives less than the network asks at its flow (one
// within its curve's flows): the network's pressures make up the rest where they can, at the
// control valves its flow passes, ahead of it or behind it, whose drop the case leaves to the
// network, which then take a drop against their flow, making energy. Those valves (indexes of
// gValve) and the most one of them makes (kPa); none for a pump that runs otherwise.
struct PumpShortfall {
    std::vector<int32_t> valves;
    double made = 0;
};
PumpShortfall PumpBelowNetwork(int32_t pump, int32_t caseNo);

// True when the network has lines and none of them carries flow (every product fixed at
// 0 t/h, say): the results stand, and there is nothing to balance.
bool NoLineCarriesFlow();
// The case's finding about the network as a whole: an Info that it carries no flow, which the
// report shows after the findings about the lines and the run's input (ForEachFinding) and the
// final results log after the lines' results. "" when a line carries flow.
std::string NoFlowFinding(int32_t caseNo);

}  // namespace nolv
