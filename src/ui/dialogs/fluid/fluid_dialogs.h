#pragma once
// How the fluid and sizing dialogs are reached: the line dialog's "Fluid" and "Sizing"
// buttons, and Edit > Edit > "Pipe Fluid" / "Pipe Sizing" for every selected line (through the
// drawing's dialog openers).

namespace nolv {

// Registers the two dialogs as the line dialog's tools "cmdComp" and "cmdPipe" and as the
// drawing's fluid and sizing openers of a line.
void RegisterFluidDialogs();

}  // namespace nolv
