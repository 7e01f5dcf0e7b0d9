#pragma once
// The pipe database: per material, its roughness, nominal sizes with outside diameters, the
// inside diameters of every size in up to 20 schedules, the sizes sizing must not pick, the
// schedule rules and the initial size for sizing. Held in gPipeData (sets 1..N; element 0 is
// never searched) and on disk in "pipeid.lib" in the library folder.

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

// Replaces gPipeData by the contents of ExpandDirVars(gDirLib) + "pipeid.lib". On failure it
// tells the user and keeps the sets read so far (all of them when the file is missing).
void PipeDB_Read();
// Rewrites "pipeid.lib" from gPipeData. The old file is replaced only when the new one was
// written completely; on failure the user is told, the old file stays and the result is false.
bool PipeDB_Write();

// The full path of "pipeid.lib" from gDirLib.
std::string PipeDB_Path();

// What "ID", "OD" or "WT" of nominal size Nom in schedule Sch of material Mat, in Unit;
// 0 when the set, size or schedule is not found.
double PipeIDFromDia(const std::string& What, const std::string& Mat, const std::string& Nom,
                     const std::string& Sch, const std::string& Unit);

// The nominal size of Mat in schedule Sch that fits inside diameter ID (given in Unit):
// Direction "Larger" the next size up, any other text the next size down. Non-standard sizes
// are passed over (unless only they fit, or nothing standard lies below), and so are sizes
// not made in the schedule: the size returned always has an inside diameter in Sch. Empty
// when none fits; Report nonzero logs the failure.
std::string PipeDiaFromID(const std::string& Mat, double ID, const std::string& Sch,
                          const std::string& Unit, const std::string& Direction, int32_t Report);

// The schedule that sizing gives a line of inside diameter ID (m); "Error." for an unknown
// material.
std::string PipeSchedFromID(const std::string& Mat, double ID);

// 0 when Name equals one of the ";"-separated entries of List, -1 otherwise.
int32_t NotInList(const std::string& Name, const std::string& List);

// Index of the first set whose Mat equals Mat exactly (case-sensitive); 0 when none.
int32_t PipeDataFind(const std::string& Mat);

}  // namespace nolv
