#pragma once
// Before a run: the check that every item has its lines and every line ends on one item at
// each end, and the line initialisation that makes every line's state plausible and starts a
// fresh run from fixed estimates. (ResetColor of the model restores the fault colours.)

#include <cstdint>
#include <string>
#include <vector>

namespace nolv {

// Leaves msg as it is when the network is sound; otherwise writes the first fault's text into
// it and paints the faulty item (or line) in ColourOnError. An item without a line on a port
// also has every line with a loose end named (a line of its own below the fault) and painted.
// Uses the lines' FreeIn/FreeOut flags as scratch. In run mode 1 a vessel with flow shares logs a
// warning. A line end that two items claim is a fault too, and so are two items of a kind with the
// same number (told first: every other message names items by number).
void CheckNetwork(std::string& msg, int32_t mode);

// Makes every line's state plausible before the first pass (warnings through RunLog), copies
// inlet to outlet conditions of "outlet same as inlet" lines, looks up each line's pipe-data
// set and roughness, and in a fresh run (gResume 0) starts flows and item pressures from
// fixed estimates.
void InitLines();
// Every line at no flow (its phases' flows and its last step with it), as a project never run
// holds them: the start of a run whose lines hold flows no solve gave.
void StartFromNoFlow();

// A line end whose temperature the run's InitLines reset to 25 C: the report's warnings tell
// it, since the whole run used the value put in its place. The calling thread's run's (outside
// a run, the last InitLines outside any).
struct LineTempReset {
    int32_t line = 0;  // index in gPipe
    bool inlet = true;
};
const std::vector<LineTempReset>& LineTempResets();

}  // namespace nolv
