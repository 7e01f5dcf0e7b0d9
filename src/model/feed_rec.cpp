#include "model/feed_rec.h"

#include <algorithm>

#include "model/globals.h"

namespace nolv {

namespace {
// What the feed and product templates share.
void CommonTemplate(FeedRec& r) {
    r = FeedRec{};
    r.Color = ColourOnStart;
    r.Type = "Pipe";
    r.Ikon = IkonRec{};
    r.Ikon.LblY = 50;
    r.Level.Level.Input = "0";
    r.Level.DenSrc = "Line";
    r.DP.Input = "0";
    r.Eqn.Number = 2;
}
}  // namespace

void SetTemplateFeed(FeedRec& r) {
    CommonTemplate(r);
    r.Number = "F";
    r.Name = "Feed";
    r.Pin.Input = "400";
}

void SetTemplateProduct(FeedRec& r) {
    CommonTemplate(r);
    r.Number = "TK";
    r.Name = "Product";
    r.Pout.Input = "50";
}

double FeedLevelHead(const FeedRec& r, bool product) {
    // A level below the nozzle gives no head, never a negative one.
    double h = std::max(r.Level.Level.Calc - r.Noz.RelElev, 0.0) * r.Level.Den * 9.81 / 1000;
    return product ? h : -h;
}

}  // namespace nolv
