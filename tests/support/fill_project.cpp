#include "support/fill_project.h"

#include "datafile/project_filler.h"

namespace nolv::test {

void FillProject(int seed) {
    Filler f(seed);
    ForEachKind([&f](Kind k, auto& arr, int32_t&) {
        LoadKindCount(k, 2);
        for (size_t i = 1; i <= 2; ++i) f.Fill(arr[i]);
    });
    gPseudo.resize(3);
    for (size_t i = 1; i <= 2; ++i) {
        f.Fill(gPseudo[i].Input);
        f.Fill(gPseudo[i].Calc);
    }
    PipeRec& tp = gToolPipe;
    tp.Number = f.S();
    tp.Tot.Flow.Calc = f.D();
    tp.Geom.Dia.Calc = "3";
    tp.Geom.Sch = "80";
    tp.DPElev = f.D();
    tp.RegV2 = f.S();
    gToolValve.VapK = f.D();
    gToolValve.Cv.Calc = f.D();
    gToolValve.FL = f.D();
    gToolValve.Psat.Input = "374.8";
    gToolValve.Pcrit = f.D();
    gToolValve.Choke = -1;
    gToolFO.ID1 = f.D();
    gToolFO.Holes = 5;
    gToolFO.DPF.Calc = f.D();
}

}  // namespace nolv::test
