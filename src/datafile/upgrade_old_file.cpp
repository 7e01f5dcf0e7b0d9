// Conversion of values that older files hold in older forms. The groups run by threshold, so
// an older file passes through every later group too; files of 3.4 and later are left alone
// here (the valve's critical pressure of a file older than 3.6 is read in its current form by
// its keyword, \VALVE PCRIT).
#include <cmath>
#include <string>

#include "datafile/data_file.h"
#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/globals.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/kinds.h"
#include "model/misc_rec.h"
#include "model/pipe_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/host.h"

namespace nolv {

namespace {

// Which records a conversion may touch: all after an open, those the import filled after an
// import. Template records 0 are never converted.
class Scope {
  public:
    explicit Scope(const ImportedRecords* imported) : imported_(imported) {}
    bool Settings() const { return imported_ == nullptr; }
    bool Has(const char* word, int32_t i) const {
        if (i < 1) return false;
        if (!imported_) return true;
        auto it = imported_->find(word);
        return it != imported_->end() && it->second.count(i) != 0;
    }

  private:
    const ImportedRecords* imported_;
};

template <class Rec, class F>
void ForRecords(RecordArray<Rec>& arr, int32_t count, const char* word, const Scope& scope, F f) {
    for (int32_t i = 1; i <= count && static_cast<size_t>(i) < arr.size(); ++i)
        if (scope.Has(word, i)) f(arr[static_cast<size_t>(i)]);
}

void Below34(const Scope& scope) {
    if (scope.Settings()) MethodfT = kFalse;
    // A vessel outlet flow given as "V" on the line now is the vessel's "flows from HMB" flag.
    for (int32_t v = 1; v <= nVessel; ++v) {
        VesselRec& r = gVessel[static_cast<size_t>(v)];
        const int32_t line = r.NozOut[1].Line;
        if (line < 1 || line > nPipe || !scope.Has("\\PIPE", line)) continue;
        SpecPair& flow = LineToWrite(line).Tot.Flow;
        if (flow.Input == "V") {
            flow.Input.clear();
            r.WSpec = kTrue;
        }
    }
    ForRecords(gVessel, nVessel, "\\VESSEL", scope, [](VesselRec& r) {
        r.VF.Calc = 1 - r.LLF.Calc;
        r.HLF.Calc = 0;
    });
    ForRecords(gValve, nValve, "\\VALVE", scope, [](ValveRec& r) {
        r.OpenCv = r.Open.Calc;
        r.Open.Calc = 0;
    });
}

void Below33(const Scope& scope) {
    ForRecords(gFeed, nFeed, "\\FEED", scope,
               [](FeedRec& r) { r.Noz.Pres = r.Pin.Calc - r.Noz.DPLevel; });
    ForRecords(gProd, nProd, "\\PROD", scope,
               [](FeedRec& r) { r.Noz.Pres = r.Pout.Calc + r.Noz.DPLevel; });
    ForRecords(gVessel, nVessel, "\\VESSEL", scope, [](VesselRec& r) {
        for (size_t k = 1; k <= 4; ++k) {
            PortRec& out = r.NozOut[k];
            out.Pres = r.Pres.Calc - out.DPLevel + out.RelPres;
            PortRec& in = r.NozIn[k];
            in.Pres = r.Pres.Calc + in.DPLevel + in.RelPres;
        }
        // The density source named its nozzle in a longer text; its fifth character is the
        // nozzle number.
        for (LevelRec* lev : {&r.LevL, &r.LevM, &r.LevH})
            if (!lev->DenSrc.empty())
                lev->DenSrc = lev->DenSrc.size() >= 5 ? lev->DenSrc.substr(4, 1) : "";
    });
}

void Below32(const Scope& scope) {
    // The NPSH source was named by the number text of a feed or a vessel.
    ForRecords(gPump, nPump, "\\PUMP", scope, [](PumpRec& p) {
        if (!p.NPSHA1.empty()) {
            for (int32_t f = 1; f <= nFeed; ++f)
                if (gFeed[static_cast<size_t>(f)].Number == p.NPSHA1) {
                    p.NPSHTank = f;
                    break;
                }
        } else if (!p.NPSHA2.empty()) {
            for (int32_t v = 1; v <= nVessel; ++v)
                if (gVessel[static_cast<size_t>(v)].Number == p.NPSHA2) {
                    p.NPSHVes = v;
                    break;
                }
        }
    });
}

// Symbols turned by 180 degrees are now mirrored.
template <class Rec>
void Unturn(RecordArray<Rec>& arr, int32_t count, const char* word, const Scope& scope) {
    ForRecords(arr, count, word, scope, [](Rec& r) {
        if (r.Ikon.Rot == 180) {
            r.Ikon.Rot = 0;
            r.Ikon.FlipX = -1;
        }
    });
}

// A rating point of flow 0 or density 0 becomes 1 t/h and 1000 kg/m3.
template <class Rec>
void RatingDefaults(RecordArray<Rec>& arr, int32_t count, const char* word, const Scope& scope) {
    ForRecords(arr, count, word, scope, [](Rec& r) {
        if (r.RatFlow == 0) r.RatFlow = 1;
        if (r.RatDen == 0) r.RatDen = 1000;
    });
}

void Below30(const Scope& scope) {
    if (scope.Settings()) {
        if (MethodTwoPhaseFlow == "Chrisholm") MethodTwoPhaseFlow = "Chisholm";
        if (MethodDuklerHoldUp == "Dukler") MethodDuklerHoldUp = "GPSA";
        if (MethodDenElev == "Dukler") MethodDenElev = "GPSA";
        if (MethoddPAccel == "Inverse") MethoddPAccel = "Homogeneous";
    }
    for (int32_t i = 1; i <= nPipe; ++i) {
        if (!scope.Has("\\PIPE", i)) continue;
        PipeRec& p = gPipe[static_cast<size_t>(i)];
        if (p.Geom.Sch == "5S") p.Geom.Sch = "5";
        if (p.Geom.Sch == "10S") p.Geom.Sch = "10";
        if (p.Bend == 0) p.Bend = LineLabelBend(i);
    }
    if (scope.Settings()) {
        std::string flash = MethodFlash;
        for (char& c : flash) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (flash == "PPP") {
            host().MsgBox("PPP no longer supported.", MsgButtons::OK, MsgIcon::Exclamation);
            MethodFlash = "None";
            for (size_t k = 1; k <= kMaxComp; ++k) gKompNo[k] = 0;
            for (int32_t i = 1; i <= nPipe; ++i) {
                PipeRec& p = gPipe[static_cast<size_t>(i)];
                for (auto* x : {&p.XTot, &p.XIn, &p.XOut, &p.YIn, &p.YOut})
                    for (size_t k = 1; k <= kMaxComp; ++k) (*x)[k] = 0;
            }
        }
    }
    Unturn(gFeed, nFeed, "\\FEED", scope);
    Unturn(gProd, nProd, "\\PROD", scope);
    Unturn(gValve, nValve, "\\VALVE", scope);
    Unturn(gCheck, nCheck, "\\CHECK", scope);
    Unturn(gPump, nPump, "\\PUMP", scope);
    Unturn(gComp, nComp, "\\COMP", scope);
    Unturn(gFO, nFO, "\\FO", scope);
    Unturn(gHX, nHX, "\\HX", scope);
    RatingDefaults(gHX, nHX, "\\HX", scope);
    RatingDefaults(gMisc, nMisc, "\\MISC", scope);
    Unturn(gMisc, nMisc, "\\MISC", scope);
    Unturn(gExpand, nExpand, "\\EXPAND", scope);
    Unturn(gVessel, nVessel, "\\VESSEL", scope);
    Unturn(gJunc, nJunc, "\\JUNC", scope);
    Unturn(gTee, nTee, "\\TEE", scope);
}

}  // namespace

int32_t LineLabelBend(int32_t i) {
    if (i >= 0 && i <= nPipe && static_cast<size_t>(i) < gPipe.size()) {
        const PipeRec& p = gPipe[static_cast<size_t>(i)];
        for (int32_t k = 1; k <= kPipeMaxPt; ++k) {
            const XYRec& pt = p.Pt[static_cast<size_t>(k)];
            if (std::fabs(pt.X - p.Box2.X) < 1.01f && std::fabs(pt.Y - p.Box2.Y) < 1.01f) return k;
        }
    }
    host().MsgBox("Error finding number of bends for line " + std::to_string(i) + ".",
                  MsgButtons::OK, MsgIcon::Exclamation);
    return kPipeMaxPt;
}

void UpgradeOldFile(double version, const ImportedRecords* imported) {
    const long v = std::lround(version * 100);
    const Scope scope(imported);
    if (v < 340) Below34(scope);
    if (v < 330) Below33(scope);
    if (v < 320) Below32(scope);
    if (v < 310 && scope.Settings()) MethodFit = "Crane";
    if (v < 300) Below30(scope);
}

}  // namespace nolv
