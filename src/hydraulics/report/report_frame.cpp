// The frame of the hydraulics report: the file, the prologue, the report code of a case, the
// case title, the section headers and the GENERAL section.

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <new>
#include <ostream>
#include <sstream>
#include <stdexcept>

#include "hydraulics/report/hydr_report.h"
#include "hydraulics/report/report_sections.h"
#include "hydraulics/solver/run_hooks.h"
#include "model/globals.h"
#include "platform/file_io.h"
#include "platform/number_text.h"
#include "platform/rt_error.h"
#include "shared/case_text.h"
#include "shared/files.h"
#include "shared/format_num.h"
#include "shared/ordered_blocks.h"
#include "shared/rtf_text.h"
#include "shared/run_log.h"
#include "shared/unit_convert.h"
#include "shared/units.h"

namespace nolv {

namespace {

constexpr const char kWriteError[] =
    "Error! Writing hydraulics report. Close report in Word before running simulation.";
// The advice of the words above (and of the balance report's), for a file held open elsewhere.
constexpr const char kCloseAdvice[] = " Close report in Word";

// A flush point is worth it only once the text has grown this much.
constexpr size_t kFlushSize = 1 << 16;

const char* YesNo(int32_t flag) {
    return flag != 0 ? "Yes" : "No";
}

}  // namespace

namespace {

// The clock fields a page header shows.
bool SameMinute(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday &&
           a.tm_hour == b.tm_hour && a.tm_min == b.tm_min;
}

}  // namespace

void HReport::Header(std::string_view section, std::string_view pageBreak) {
    if (w.Size() >= kFlushSize) Flush();
    HeaderMade& m = made_;
    if (m.text.empty() || m.section != section || m.pageBreak != pageBreak ||
        m.caseTitle != caseTitle || !SameMinute(m.now, now) || !(m.title == title)) {
        std::ostringstream s;
        // A stream keeps a failure to itself (a header cut short) unless told to throw it: no
        // room goes on as it came.
        s.exceptions(std::ios::badbit);
        RptHeader(s, title, section, caseTitle, pageBreak, now);
        m = {title, caseTitle, std::string(section), std::string(pageBreak), now, s.str()};
    }
    w.Rtf(m.text);
}

void HReport::Flush() {
    if (!sink) return;
    const std::string_view text = w.Str();
    sink->write(text.data(), static_cast<std::streamsize>(text.size()));
    w.Clear();
    if (!*sink) Raise(kErrDeviceIO);
}

void HReport::Append(std::string_view text) {
    if (sink && text.size() >= kFlushSize) {
        Flush();
        sink->write(text.data(), static_cast<std::streamsize>(text.size()));
        if (!*sink) Raise(kErrDeviceIO);
        return;
    }
    w.Rtf(text);
    if (sink && w.Size() >= kFlushSize) Flush();
}

void HReport::SameCase(const HReport& of) {
    caseNo = of.caseNo;
    caseTitle = of.caseTitle;
    title = of.title;
    now = of.now;
    sink = nullptr;
}

void WriteSpreadInOrder(HReport& r, int32_t count, int32_t perBlock,
                        const std::function<void(HReport&, int32_t, int32_t)>& write) {
    if (gRunning == 0 || r.w.Column() != 1 || !SpreadsInOrder(count, perBlock)) {
        write(r, 0, count);
        return;
    }
    // The texts of the blocks of a round wait in reports of their own.
    std::vector<HReport> parts(static_cast<size_t>(RoundSlots()));
    for (HReport& part : parts) part.SameCase(r);
    MakeInOrder(
        count, perBlock,
        [&](int32_t begin, int32_t end, int32_t slot) {
            HReport& part = parts[static_cast<size_t>(slot)];
            part.w.Clear();
            write(part, begin, end);
        },
        [&](int32_t slot) { r.Append(parts[static_cast<size_t>(slot)].w.Str()); });
}

std::string RptDisp(double v, std::string_view from, std::string_view to, int32_t digits,
                    int32_t width) {
    return FormatNum(RptUnits(from, to)(v), digits, width);
}

double RptUnits::operator()(double v) {
    if (fromFactor_ != 0) return v * toFactor_ / fromFactor_;
    const double f = UnitFactor(from_);
    if (f == 0) return 0;
    const double t = UnitFactor(to_);
    if (t != 0) {
        fromFactor_ = f;
        toFactor_ = t;
    }
    return v * t / f;
}

std::string RptConv(double v, const std::string& from, const std::string& to, int32_t digits) {
    return ConvertUnitsFmt(v, from, to, digits);
}

RptTitle ProjectRptTitle() {
    RptTitle t;
    for (int i = 0; i < 4; ++i) t.Project[i] = gTitle.Project[i].str();
    t.Company = gTitle.Company[0].str();
    t.Num = gTitle.Num.str();
    t.Eng = gTitle.Eng.str();
    t.Chkd = gTitle.Chkd.str();
    t.Apr = gTitle.Apr.str();
    t.Date = gTitle.Date.str();
    return t;
}

int32_t MappedReportCode(int32_t code) {
    if (code == 0) return 16383;
    if (code == -1) return 0;
    return code;
}

namespace {

// The paper in landscape, twips.
struct Paper {
    int32_t width, height;
};
Paper ReportPaper() {
    return RptPaperSize == "Letter" ? Paper{15840, 12240} : Paper{16840, 11907};
}

// The widest the report writes: the rules of the page headers and footer, the table rows.
constexpr int32_t kReportWidth = 150;
// The footer's path is cut to this many characters.
constexpr size_t kFooterPath = 128;

}  // namespace

std::string ReportPrologue() {
    const std::string m = IntText(RptPaperMargin);
    const std::string f = IntText(2 * static_cast<int64_t>(RptFontSize));
    const Paper paper = ReportPaper();
    std::string s = "{\\rtf1\\ansi\\deff0\\deflang1033\\deftab720\r\n";
    s += "{\\fonttbl{\\f0\\fmodern\\fprq1 Courier New;}}\r\n";
    s += "\\paperw0" + IntText(paper.width) + "\\paperh0" + IntText(paper.height);
    s += "\\margl" + m + "\\margr" + m + "\\margt" + m + "\\margb" + m;
    s += " \\widowctrl\\ftnbj\\aenddoc\\lytprtmet\\hyphcaps0 \\fet0\\sectd \\lndscpsxn\\linex0\r\n";
    s += "\\pard\\plain\\f0\\fs" + f + "\\footery" + m + "\r\n";
    // The footer starts from the word processor's own plain text: it names the font itself.
    s += "{\\footer\\pard\\plain\\ql\\f0\\fs" + f + " " + std::string(kReportWidth, '=') +
         "\\par\r\n";
    // The path is cut before it is escaped, so the cut never splits an escape.
    s += RtfText(Utf8Left(gDataFile, kFooterPath)) + "\\par}";
    return s;
}

RptPage ReportPage() {
    if (RptFontSize < 1) Raise(kErrInvalidCall);
    // Courier New (and its metric twin Liberation Mono): a line is 2320/2048 of the font size
    // high, a character 1229/2048 wide; a point is 20 twips.
    const double line = RptFontSize * 20.0 * 2320 / 2048;
    const double character = RptFontSize * 20.0 * 1229 / 2048;
    const Paper paper = ReportPaper();
    const double margins = 2.0 * RptPaperMargin;
    const auto perLine = static_cast<int64_t>(std::floor((paper.width - margins) / character));
    auto linesOf = [perLine](int64_t characters) -> int64_t {
        if (perLine < 1) return characters;
        return std::max<int64_t>(1, (characters + perLine - 1) / perLine);
    };
    RptPage page;
    page.rowLines = static_cast<int32_t>(linesOf(kReportWidth));
    page.chars = static_cast<int32_t>(std::clamp<int64_t>(perLine, 0, 32767));
    const int64_t footer =
        linesOf(kReportWidth) +
        linesOf(static_cast<int64_t>(Utf8Length(Utf8Left(gDataFile, kFooterPath))));
    // The page header: the two rules, four title lines and the case line run to the full
    // width, then one empty line. The next page header's break stands in a line of its own at
    // the foot of the page before: a page filled to the last line would leave an empty one.
    const int64_t header = 7 * linesOf(kReportWidth) + 1 + 1;
    const double body = std::floor((paper.height - margins) / line);
    page.lines = static_cast<int32_t>(std::clamp<double>(body - footer - header, 0, 32767));
    return page;
}

void ReportAtmPressure(RptWriter& w, std::string_view label) {
    const double f = UnitFactor("kPag");
    w.Text(label)
        .Text(FormatPattern(f == 0 ? 0 : Patm * UnitFactor(UnitsPres) / f, "0.0###"))
        .Text("  ")
        .Text(UnitsAbs(UnitsPres))
        .Text(" abs")
        .Par();
}

void ReportGeneral(HReport& r, bool firstPage) {
    r.Header("GENERAL", firstPage ? std::string_view() : kRptPage);
    RptWriter& w = r.w;
    w.Par();
    w.Text("FILE NAME  : ").Text(gDataFile).Par();
    w.Par();
    w.Text("DEFAULTS   : Fitting method    = ").Text(MethodFit).Par();
    w.Text("             fT based on steel = ").Text(YesNo(MethodfT)).Par();
    w.Text("             Compressible   = ").Text(MethodCompFlow).Par();
    w.Text("             Two phase flow = ").Text(MethodTwoPhaseFlow).Par();
    w.Text("             Acceleration   = ").Text(MethoddPAccel).Par();
    w.Text("             Elevation den  = ").Text(MethodDenElev).Par();
    w.Text("             Dukler hold-up = ").Text(MethodDuklerHoldUp).Par();
    w.Text("             Smooth pipe f  = ").Text(YesNo(MethodDuklerF)).Par();
    w.Text("             Sonic velocity = ").Text(MethodVelSonic).Par();
    w.Text("             Two phase orifice = ").Text(MethodOrificeDen).Par();
    w.Text("             Two phase valve   = ").Text(MethodValveDen).Par();
    ReportAtmPressure(w, "             Atmospheric pres  = ");
    w.Par();
    w.Text("VIEW/PRINT SETTINGS:").Par();
    w.Text("             Font = Courier, Size 7-8").Par();
    w.Text("             Orientation = Landscape").Par();
    w.Text("             Margins = 1-2 cm.").Par();
    w.Par();
    w.Text("RUN MESSAGE: ").Text(gStop).Par();
    w.Par();
    w.Text("NOTES:").Par();
    w.Text("1) Close this report before running/viewing next results.").Par();
    w.Text("2) Report is not automatically saved or printed.").Par();
    w.Text(
         "   Save the report as rtf file from the Nolv menu (Hydraulics | Results | Save Report) "
         "or editor menu (File | Save As for MS Word).")
        .Par();
    w.Text(
         "   After the final run, print the saved report with an editor (MS Word, etc.) for "
         "quality assurance purposes.")
        .Par();
    w.Par();
}

void ReportCase(HReport& r, int32_t c, bool firstPage) {
    ReportGeneral(r, firstPage);
    r.order.clear();
    if (c & 1) ReportProfile(r);
    if ((c & 3) == 3) ReportPipeLines(r);
    if (c & 4) {
        ReportFeedsProducts(r);
        ReportOrificesValves(r);
        ReportPumps(r);
        ReportCompressors(r);
        ReportTeesVessels(r);
    }
    if (c != 0) ReportWarnings(r);
}

int64_t AppendReport(const std::string& fileName, const char* writeError,
                     const std::function<void(HReport& r, bool fresh)>& write) {
    HReport r;
    const std::string dir = DataFolder();
    const std::string path = dir + fileName;
    std::unique_ptr<FdWriteBuf> buf;
    std::ostream out(nullptr);
    int fileError = 0;    // why the file could not be opened or written
    bool noRoom = false;  // the text found no room: the report cannot be written whole
    try {
        CreateFolders(dir);
        const int fd = OpenAppendFile(path);
        if (fd < 0) {
            fileError = errno != 0 ? errno : EIO;
            Raise(kErrPermissionDenied);
        }
        // The prologue goes with the first case that reaches the file: the run driver empties
        // the file when a run starts and closes the document only when it holds a prologue.
        struct stat st {};
        const bool fresh = ::fstat(fd, &st) != 0 || st.st_size == 0;
        buf = std::make_unique<FdWriteBuf>(fd, path);
        out.rdbuf(buf.get());
        // A failure inside the file's buffer (no room included) goes on as it came, not kept
        // by the stream.
        out.exceptions(std::ios::badbit);
        r.sink = &out;
        write(r, fresh);
        r.Flush();
        if (!buf->Close()) Raise(kErrDeviceIO);
        return r.errorLines;
    } catch (const RtError&) {
    } catch (const std::bad_alloc&) {
        noRoom = true;
    } catch (const std::exception&) {
    }
    // What was written before the fault stays in the file.
    if (buf) {
        try {
            r.Flush();
        } catch (const std::exception&) {
        }
        buf->Close();
        fileError = buf->Error();
    }
    if (fileError == 0 && !noRoom) {
        RunLog(writeError);
        return r.errorLines;
    }
    // The file itself failed (refused, full disk, size limit), or the text found no room: its
    // name and the reason. No room is no report held open elsewhere: the words' advice to
    // close it would send the user astray, and go.
    const bool room = !noRoom && fileError != ENOMEM;
    const std::string why =
        fileError != 0 ? WriteRefusalText(fileError) : RtErrorDescription(kErrOutOfMemory);
    std::string lead = writeError;
    if (const size_t advice = lead.find(kCloseAdvice); !room && advice != std::string::npos)
        lead.erase(advice);
    RunLog(lead + " " + path + ": " + why + ".");
    NoteWriteFault(path, why);
    return r.errorLines;
}

int64_t Hydr_ReportRTF(int32_t runIndex, const std::string& fileName) {
    return AppendReport(fileName, kWriteError, [runIndex](HReport& r, bool fresh) {
        const int32_t caseNo = CaseFieldInt(gCaseNo, runIndex);
        const int32_t code = MappedReportCode(CaseFieldInt(gCaseRpt, caseNo));
        r.caseNo = caseNo;
        r.caseTitle = "CASE " + IntText(caseNo) + " " + GetCaseData(gCaseDsc, caseNo);
        r.title = ProjectRptTitle();
        std::time_t t = std::time(nullptr);
        localtime_r(&t, &r.now);

        if (fresh) r.w.Rtf(ReportPrologue()).EndLine();
        ReportCase(r, code, fresh);
    });
}

void Hydr_MarkFindings(int32_t runIndex) {
    const int32_t caseNo = CaseFieldInt(gCaseNo, runIndex);
    if (MappedReportCode(CaseFieldInt(gCaseRpt, caseNo)) != 0) MarkReportedFindings(caseNo);
}

void InstallHydrReport() {
    gRunHooks.Hydr_MarkFindings = Hydr_MarkFindings;
    gRunHooks.Hydr_ReportRTF = Hydr_ReportRTF;
}

}  // namespace nolv
