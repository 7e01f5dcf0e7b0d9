#pragma once
// The pipe database: per material, its roughness, nominal sizes with outside diameters, the
// inside diameters of every size in up to 20 schedules, the sizes sizing must not pick, the
// schedule rules and the initial size for sizing. Held in gPipeData (sets 1..N; element 0 is
// never searched); on disk in "pipeid.lib" (datafile/pipe_db_file.h), looked up by the models
// (hydraulics/models/pipe_db.h).

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace nolv {

inline constexpr int kPipeDataRows = 50;  // nominal sizes per set
inline constexpr int kPipeDataCols = 20;  // schedules per set

struct PipeDataRec {
    std::string Mat;  // material (set) name; lines refer to it by PipeRec.Geom.Mat
    std::string Notes;
    double E = 0;                  // default absolute roughness, m
    std::string NSS;               // non-standard sizes, ";"-separated nominal size names
    std::array<double, 4> SDia{};  // 1..3: inside-diameter limits of the sizing schedules, m
    std::array<std::string, 4> SDiaTxt{};  // 1..3: the schedule names paired with SDia
    std::string IDia1;                     // nominal size a line being sized starts from
    std::string IDia2;                     // schedule a line being sized starts from
    std::string Units;                     // unit of OD and IDTab ("mm", "in", ...)
    std::array<std::string, kPipeDataRows + 1> Nom{};  // 1..50: nominal sizes, ascending
    std::array<std::string, kPipeDataCols + 1> Sch{};  // 1..20: schedule names
    std::array<double, kPipeDataRows + 1> OD{};        // outside diameter of each size, in Units
    // IDTab[r][c]: inside diameter of size r in schedule c, in Units; 0 = not made.
    std::array<std::array<double, kPipeDataCols + 1>, kPipeDataRows + 1> IDTab{};

    bool operator==(const PipeDataRec&) const = default;
};

// The pipe database, indexed 0..N (N = size() - 1); set s is gPipeData[s].
extern std::vector<PipeDataRec> gPipeData;

// Index of the first set whose Mat equals Mat exactly (case-sensitive); 0 when none.
int32_t PipeDataFind(const std::string& Mat);

}  // namespace nolv
