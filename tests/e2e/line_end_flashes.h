#pragma once
// Every line end of a solved project against the flashes that gave it its state.

#include <string>
#include <vector>

namespace nolv::e2e {

// Loads the solved project and takes each end of each line that holds a composition at its
// temperature, pressure and composition: flashed at (T, P), then at (P, H) with the enthalpy that
// flash gave, from T and from 300 K, it must return T; and where the end holds two phases or
// more, each phase flashed alone at (P, H) with its own enthalpy must return T too (the phases of
// a vessel's flash leave it at its temperature). Both within the searches' own band, 1e-5 of T.
// One text for each end that does not, naming the line, its end and what came back; empty
// where all return. An end whose flash at (T, P) fails is left out: the run said so.
std::vector<std::string> LineEndsAgainstTheirFlashes(const std::string& solvedProject);

}  // namespace nolv::e2e
