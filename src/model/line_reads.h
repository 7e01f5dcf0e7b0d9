#pragma once
// The values of a line that most units read, declared apart from the line record: a unit that
// needs no more of a line than these includes this header alone and is not rebuilt when the
// record gains a field (docs/MAINTAINING.md, "What a change to a record rebuilds"). A unit that
// reads other fields, writes the record, or reads a line inside a solver pass's inner loop
// includes model/pipe_rec.h.
//
// idx is a line as LineAt (model/pipe_rec.h) takes it: one of the project's lines 1..nPipe that
// gPipe holds; any other index, the template's 0 among them, raises run-time fault 9.

#include <cstdint>
#include <string>

namespace nolv {

const std::string& LineNumber(int32_t idx);
const std::string& LineName(int32_t idx);
int32_t LineColor(int32_t idx);
// t/h, the flow of the current case (Tot.Flow.Calc); positive from the drawn start to the end.
double LineFlow(int32_t idx);
// t/h, the flow through a port that holds line idx: LineFlow, and 0 for a port that holds none
// (idx 0).
double PortFlow(int32_t idx);
// The flow as typed (Tot.Flow.Input): per-case text, a number, "E", or empty.
const std::string& LineFlowInput(int32_t idx);
// m, the inside diameter in use (Geom.ID.Calc).
double LineInsideDiameter(int32_t idx);
// The nominal size in use, inches as text (Geom.Dia.Calc).
const std::string& LineSize(int32_t idx);
// kPag and degC at the drawn start and end.
double LinePresIn(int32_t idx);
double LinePresOut(int32_t idx);
double LineTempIn(int32_t idx);
double LineTempOut(int32_t idx);
// Liquid weight fraction at the drawn start and end.
double LineLiquidIn(int32_t idx);
double LineLiquidOut(int32_t idx);
// The line template's number and colour (what a new line takes).
const std::string& LineTemplateNumber();
int32_t LineTemplateColor();
// The last index that is both a line of the project (1..nPipe) and inside the array: nPipe, or
// the array's last index when it holds fewer; 0 when there is none.
int32_t LinesHeld();

}  // namespace nolv
