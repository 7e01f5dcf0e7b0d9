#pragma once
// Editing the selection as a whole: delete, copy and paste, rotate and flip, select by number.
#include <cstdint>
#include <string>

namespace nolv {

// Removes pipe n (1..nPipe): references to it become 0, the last pipe moves into its place.
void Dwg_PipeDelete(int32_t n);
// The Delete command: after a confirmation removes the selected pipes, bends, items and symbols.
void Dwg_DeleteSelected();

// Marks the selected records for Paste; says so when nothing is selected.
void Dwg_Copy();
// Appends a copy of every marked record 300 twips down and right, connects the copies to each
// other as their sources were, selects only the copies and clears the marks.
void Dwg_Paste();
void Dwg_ClearCopyMarks();

// code 0..3 sets the selected items' rotation to 0, 90, 180, 270 (other codes: 0); -1 asks
// and leaves the rotation of a single selected item (pipe or equipment) in code.
void Dwg_RotateSelected(int32_t& code);
// label -1 shows, 0 hides, 1 leaves; flips -1 mirror, 1 normal, 0 leave. (1, 0, 0) asks and
// leaves the single selected item's settings in the three arguments.
void Dwg_FlipLabelSelected(int32_t& label, int32_t& flipX, int32_t& flipY);

// Stores value (-1 select, 0 deselect) in the flags of every item whose number is text (both
// trimmed), or of every item and symbol when text is empty; redraws when redraw is non-zero.
// With a text, reports the count found. Returns the count.
int32_t Dwg_SelectByNumber(int32_t value, int32_t redraw, const std::string& text);

// Marks the project modified (every editing command that changes project data does).
void Dwg_MarkModified();

}  // namespace nolv
