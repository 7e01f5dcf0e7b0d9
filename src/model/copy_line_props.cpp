#include "model/copy_line_props.h"

#include <algorithm>
#include <string>

#include "model/kinds.h"
#include "model/line_reads.h"
#include "model/pipe_rec.h"
#include "platform/host.h"

namespace nolv {

namespace {

void CopyGroups(int32_t flags, const PipeRec& s, PipeRec& t) {
    if (flags & kCopyComp) {
        for (int k = 1; k <= kMaxComp; ++k) t.XTot[k] = s.XTot[k];
    }
    if (flags & kCopyCond) {
        t.OutIn = s.OutIn;
        t.RefLine = s.RefLine;
        t.PresAvg = s.PresAvg;
        t.PresIn = s.PresIn;
        t.PresOut = s.PresOut;
        t.TempAvg = s.TempAvg;
        t.TempIn = s.TempIn;
        t.TempOut = s.TempOut;
        t.LFAvg = s.LFAvg;
        t.LFIn = s.LFIn;
        t.LFOut = s.LFOut;
        t.HIn = s.HIn;
        t.HOut = s.HOut;
        t.SIn = s.SIn;
        t.SOut = s.SOut;
        t.FTIn = s.FTIn;
        t.FTOut = s.FTOut;
        t.Geom.Q = s.Geom.Q;
        t.Geom.UI = s.Geom.UI;
        t.Geom.TAmb = s.Geom.TAmb;
        t.Geom.QAir = s.Geom.QAir;
        t.Geom.QInsK = s.Geom.QInsK;
        t.Geom.QInsT = s.Geom.QInsT;
        t.Geom.QPipK = s.Geom.QPipK;
        t.Geom.QFac = s.Geom.QFac;
        t.Geom.QPip1 = s.Geom.QPip1;
        t.Geom.TSur = s.Geom.TSur;
    }
    if (flags & kCopyProp) {
        t.Tot = s.Tot;
        t.Liq = s.Liq;
        t.Vap = s.Vap;
    }
    if (flags & kCopyPipe) {
        t.Geom.Mat = s.Geom.Mat;
        t.Geom.Dia = s.Geom.Dia;
        t.Geom.ID = s.Geom.ID;
        t.Geom.Sch = s.Geom.Sch;
        t.Geom.Len = s.Geom.Len;
        t.Geom.Eps = s.Geom.Eps;
        t.Geom.Fac = s.Geom.Fac;
        t.SElev = s.SElev;
        t.SizDPL = s.SizDPL;
        t.SizVCMax = s.SizVCMax;
        t.SizVCMin = s.SizVCMin;
        t.SizVelMax = s.SizVelMax;
        t.SizVelMin = s.SizVelMin;
        t.SizOpt = s.SizOpt;
    }
    if (flags & kCopyFittings) t.Geom.Fit = s.Geom.Fit;
}

}  // namespace

void CopyLineProps(int32_t flags, int32_t source, const std::vector<int32_t>& targets) {
    if (source < 0 || source > nPipe || source >= static_cast<int32_t>(gPipe.size())) return;
    const PipeRec src = gPipe[source];
    const int32_t last = std::min<int32_t>(
        {nPipe, static_cast<int32_t>(targets.size()) - 1, static_cast<int32_t>(gPipe.size()) - 1});
    for (int32_t i = 0; i <= last; ++i) {
        if (targets[i] == 0 || i == source) continue;
        CopyGroups(flags, src, gPipe[i]);
    }
}

bool ImportFromLine(int32_t source, int32_t target) {
    const int32_t last = LinesHeld();
    if (source < 1 || source > last || target < 0 || target > last) return false;
    const PipeRec& s = gPipe[source];
    const PipeRec& t = gPipe[target];
    const std::string text =
        "Line import is irreversible and replaces current entries.\r\n"
        "From : " +
        s.Number + " - " + s.Name + "\r\n" + "To : " + t.Number + " - " + t.Name + "\r\n" +
        "Continue ?";
    if (host().MsgBox(text, MsgButtons::YesNo, MsgIcon::Question) != MsgAnswer::Yes) return false;
    std::vector<int32_t> targets(static_cast<size_t>(last) + 1, 0);
    targets[target] = kTrue;
    CopyLineProps(kCopyAll, source, targets);
    return true;
}

}  // namespace nolv
