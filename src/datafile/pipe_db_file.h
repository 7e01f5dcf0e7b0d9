#pragma once
// The pipe database's file: "pipeid.lib" in the library folder, read into and written from
// gPipeData.

#include <string>

#include "model/pipe_data.h"

namespace nolv {

// Replaces gPipeData by the contents of ExpandDirVars(gDirLib) + "pipeid.lib". On failure it
// tells the user and keeps the sets read so far (all of them when the file is missing); a read
// that finds no room throws std::bad_alloc.
void PipeDB_Read();
// Rewrites "pipeid.lib" from gPipeData. The old file is replaced only when the new one was
// written completely; on failure the user is told, the old file stays and the result is false.
bool PipeDB_Write();

// The full path of "pipeid.lib" from gDirLib.
std::string PipeDB_Path();

}  // namespace nolv
