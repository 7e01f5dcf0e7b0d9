#pragma once
// The new-project reset: the one place where the built-in defaults live.

#include <string>

namespace nolv {

// Turns whatever is in memory into an empty project: run-time state, settings, methods,
// units, colours, folders, report and view globals take their defaults; every kind's array
// holds only its template; the title block, page, cases, pseudo-component template, calculator
// records, typical curves and symbol shapes are set. Shows nothing: a step that fails is
// skipped, but one that finds no room throws std::bad_alloc (the project is then no new one).
// The caption and status bar go through Host.
void NewProject();

// The program folder with exactly one trailing separator appended when it has none ("\" or
// "/" both count as one). Used by NewProject for gDirApp.
std::string ProgramFolderWithSlash(const std::string& folder);

}  // namespace nolv
