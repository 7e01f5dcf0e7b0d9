#pragma once
// Look-ups in the pipe database (model/pipe_data.h): inside and outside diameters of a size, the
// size that fits a diameter, the schedule sizing gives. Its file is read and written by
// datafile/pipe_db_file.h.

#include <cstdint>
#include <string>

#include "datafile/pipe_db_file.h"
#include "model/pipe_data.h"

namespace nolv {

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

}  // namespace nolv
