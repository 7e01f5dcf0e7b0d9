#pragma once
// Feed and product record: one record type for the two boundary kinds, kept in separate
// arrays (gFeed, gProd) with separate templates. Booleans are -1 true, 0 false.

#include <cstdint>
#include <string>

#include "model/common_rec.h"
#include "model/record_array.h"

namespace nolv {

struct FeedRec {
    std::string Number;
    std::string Name;
    int32_t Color = 0;
    std::string Type;  // "Pipe", "Tank" or "Vessel"; also the drawn variant
    IkonRec Ikon;
    PortRec Noz;  // the one nozzle; Line = the leaving (feed) or arriving (product) line
    int32_t Choke = 0;
    double Elev = 0;  // m, pipe end or tank bottom above grade
    LevelRec Level;   // fluid level above the bottom; DenSrc "Line" follows the line's density
    SpecPair Pin;     // feed: source pressure; product: pressure at the arriving line's outlet
    SpecPair Pout;    // feed: pressure at the leaving line's inlet; product: sink pressure
    SpecPair DP;      // feed: inlet loss; product: exit loss (kPa)
    EqnRec Eqn;
    std::string Notes;
    XYRec Box1;
    XYRec Box2;
    int32_t Sel = 0;
    int32_t CopyMark = 0;
};

// Fill the feed and the product templates (record 0 of gFeed and gProd) with their defaults.
void SetTemplateFeed(FeedRec& r);
void SetTemplateProduct(FeedRec& r);

// Static head of the fluid above the nozzle, kPa, signed as a drop in the drawn direction:
// h = max(Level.Calc - Noz.RelElev, 0) x Level.Den x 9.81 / 1000; -h for a feed, +h for a
// product.
double FeedLevelHead(const FeedRec& r, bool product);

// The project's feeds: element 0 the template, items 1..n (the count is in model/kinds.h).
extern RecordArray<FeedRec> gFeed;
// The project's products: element 0 the template, items 1..n (the count is in model/kinds.h).
extern RecordArray<FeedRec> gProd;

}  // namespace nolv
