#pragma once
// After a converged case: no passive item may make energy. The frictional part of the pressure
// change of every line, valve, check valve, orifice, exchanger, miscellaneous item, reducer and
// vessel nozzle must oppose its flow, the junction losses of a tee's flows together must not be
// a gain, and a gas expansion factor must lie in (0, 1]. Elevation heads and the velocity-head
// exchange of a reducer or a tee are not friction and are left out.

#include <cstdint>
#include <string>

namespace nolv {

// False at the first item that breaks one of the rules: msg names the item, the quantity and
// its value, and the item is painted in ColourOnError. msg is left alone otherwise. A typed
// orifice bore that fills the line the run took for case caseNo (sized, say) fails it too.
bool CheckSolvedDissipation(std::string& msg, int32_t caseNo);

// After a case that found no solution: a gas line that leaves faster than its sonic velocity,
// with its flow and the most it passes from its upstream pressure, as the text that follows
// "Error! "; empty when no line does. A flow case caseNo types that alone lies beyond that
// capacity is its cause, and the line it is typed on is named: the choked line itself (taken
// first) or one its flow runs through (taken before a choked line without such a cause).
std::string ChokedLineText(int32_t caseNo);

// The line of that typed flow; 0 when no choked line has one.
int32_t ChokingTypedFlowLine(int32_t caseNo);

}  // namespace nolv
