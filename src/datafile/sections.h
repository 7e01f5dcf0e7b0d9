#pragma once
// The sections of the project data file, one function each; data_sections.cpp lists them in
// writing order.

#include "datafile/data_sections.h"
#include "model/globals.h"

namespace nolv {

DataSection GenSection();
// The \GEN lines; without the settings the settings file owns when withSettings is false.
void WriteGenSection(DataLineWriter& w, bool withSettings);
DataSection PipeSection();
DataSection FeedSection();
DataSection ProdSection();
DataSection ValveSection();
DataSection CheckSection();
DataSection FOSection();
DataSection HXSection();
DataSection PumpSection();
DataSection CompSection();
DataSection MiscSection();
DataSection ExpandSection();
DataSection JuncSection();
DataSection TeeSection();
DataSection VesselSection();
DataSection SymbolSection();
DataSection ToolsSection();
DataSection PseudoSection();
DataSection PipeDataSection();

// Width and height of the drawing page from its page name (twips).
void PageSizeTwips(DrawPageRec& page);

}  // namespace nolv
