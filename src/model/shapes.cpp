/*
 * Keeps each item's symbol as a table of steps around an anchor point and turns it into sheet
 * coordinates for one concrete item. FillShapeTables must run first, since placement reads
 * whatever the global tables hold. A PlaceItemShape overload picks the variant from the record's
 * type fields, and PlaceShape then rotates, mirrors and shifts a copy of it to the item's first
 * nozzle. The placed copy gives the record its bounding box and its other nozzle positions by
 * fixed step numbers, and is returned to the caller. Row order in the tables is therefore part of
 * the contract, not just a drawing order.
 */
#include "model/shapes.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <utility>

#include "model/check_rec.h"
#include "model/comp_rec.h"
#include "model/expand_rec.h"
#include "model/feed_rec.h"
#include "model/fo_rec.h"
#include "model/hx_rec.h"
#include "model/junc_rec.h"
#include "model/misc_rec.h"
#include "model/pump_rec.h"
#include "model/tee_rec.h"
#include "model/valve_rec.h"
#include "model/vessel_rec.h"
#include "platform/guarded_math.h"

namespace nolv {

// Master shapes, one element per variant. The array sizes must cover the range of the matching
// ShapeVariant function, because its result is used as an index without a further check. Placement
// copies a master and never writes to it.
std::array<ShapeRec, 3> gShapeFeed;
std::array<ShapeRec, 3> gShapeProd;
std::array<ShapeRec, 3> gShapeValve;
std::array<ShapeRec, 1> gShapeCheck;
std::array<ShapeRec, 1> gShapePump;
std::array<ShapeRec, 1> gShapeComp;
std::array<ShapeRec, 1> gShapeFO;
std::array<ShapeRec, 4> gShapeHX;
std::array<ShapeRec, 1> gShapeMisc;
std::array<ShapeRec, 3> gShapeExpand;
std::array<ShapeRec, 4> gShapeVessel;
std::array<ShapeRec, 1> gShapeJunc;
std::array<ShapeRec, 1> gShapeTee;

namespace {

// Twice pi, as the shapes write it; each stored operand is a Single.
constexpr double kTwoPi = 6.283185308;

// One table row. The meaning of x and y depends on op: usually a point relative to the anchor, but
// a start and end angle in radians for the rows written with kPi.
struct Step {
    int32_t op;
    double x;
    double y;
};

// Replaces the whole record before copying, so a refill with fewer steps leaves no tail from an
// earlier one. The list must fit the arrays of ShapeRec. Operands are narrowed to float here,
// once, after expressions such as 3 * kPi / 2 were worked out in double.
void Fill(ShapeRec& s, std::initializer_list<Step> steps) {
    s = ShapeRec{};
    int i = 0;
    for (const Step& st : steps) {
        s.Op[i] = st.op;
        s.X[i] = static_cast<float>(st.x);
        s.Y[i] = static_cast<float>(st.y);
        ++i;
    }
    // Last is the index of the final step, not the count: the eleven rows of gShapeFeed[0] give
    // 10, and an empty list would give -1.
    s.Last = i - 1;
}

}  // namespace

// One row of steps per variant, as the tables are written.
// clang-format off
void FillShapeTables() {
    // In every table, steps 0 and 1 are opposite corners of the bounding box and step 2 is the
    // anchor at (0, 0), which lands on the item's first nozzle. Adding, removing or reordering
    // early rows shifts the step numbers from which the box and nozzles are read, so extra drawing
    // steps belong after the nozzle rows. A drawing that grows beyond its box needs the first two
    // rows changed as well.
    Fill(gShapeFeed[0], {
        {10, -250, -100}, {11, 0, 100}, {1, 0, 0}, {3, -50, 0}, {3, -150, -100}, {3, -150, -50},
        {3, -250, -50}, {3, -250, 50}, {3, -150, 50}, {3, -150, 100}, {3, -50, 0}
    });
    Fill(gShapeFeed[1], {
        {10, -350, -250}, {11, 0, 50}, {1, 0, 0}, {3, -50, 0}, {3, -50, 50}, {3, -350, 50},
        {3, -350, -150}, {3, -200, -250}, {3, -50, -150}, {3, -50, 0}
    });
    Fill(gShapeFeed[2], {
        {10, -250, -350}, {11, 0, 150}, {1, 0, 0}, {3, -50, 0}, {1, -250, -250}, {4, -50, 50},
        {100, 100, 0}, {200, 0, kPi}, {6, -150, -250}, {100, 100, 0}, {200, kPi, 2 * kPi},
        {6, -150, 50}
    });
    // Product shapes extend to the right of the anchor, x from 0 to 250 here, while feed shapes
    // extend to its left, so an unrotated feed and product face each other through their nozzles.
    Fill(gShapeProd[0], {
        {10, 0, -100}, {11, 250, 100}, {1, 0, 0}, {3, 50, 0}, {3, 50, -50}, {3, 150, -50},
        {3, 150, -100}, {3, 250, 0}, {3, 150, 100}, {3, 150, 50}, {3, 50, 50}, {3, 50, 0},
        {1, 0, -33}, {3, 0, 33}
    });
    Fill(gShapeProd[1], {
        {10, 0, -250}, {11, 350, 50}, {1, 0, 0}, {3, 50, 0}, {3, 50, -150}, {3, 200, -250},
        {3, 350, -150}, {3, 350, 50}, {3, 50, 50}, {3, 50, 0}, {1, 0, -33}, {3, 0, 33}
    });
    Fill(gShapeProd[2], {
        {10, 0, -350}, {11, 250, 150}, {1, 0, 0}, {3, 50, 0}, {1, 50, -250}, {4, 250, 50},
        {100, 100, 0}, {200, 0, kPi}, {6, 150, -250}, {100, 100, 0}, {200, kPi, 2 * kPi},
        {6, 150, 50}, {1, 0, -33}, {3, 0, 33}
    });
    // From here to the expander tables, step 4 must be the outlet nozzle, because PlaceTwoPort
    // reads it by that number. Here it is (300, 0), in line with the inlet; the angle valve
    // gShapeValve[2] has it at (200, -200).
    Fill(gShapeValve[0], {
        {10, 0, -200}, {11, 300, 67}, {1, 0, 0}, {3, 50, 0}, {1, 300, 0}, {3, 250, 0},
        {3, 250, -67}, {3, 50, 67}, {3, 50, -67}, {3, 250, 67}, {3, 250, 0}, {1, 150, 0},
        {3, 150, -100}, {1, 50, -100}, {3, 250, -100}, {100, 100, 0}, {200, 0.001, kPi},
        {6, 150, -100}, {1, 0, -33}, {3, 0, 33}
    });
    Fill(gShapeValve[1], {
        {10, 0, -75}, {11, 300, 75}, {1, 0, 0}, {3, 50, 0}, {1, 300, 0}, {3, 250, 0},
        {3, 250, -75}, {3, 50, 75}, {3, 50, -75}, {3, 250, 75}, {3, 250, 0}, {1, 0, -33},
        {3, 0, 33}
    });
    Fill(gShapeValve[2], {
        {10, -75, -275}, {11, 200, 0}, {1, 0, 0}, {3, 0, -50}, {1, 200, -200}, {3, 150, -200},
        {3, 150, -275}, {3, 0, -200}, {3, 150, -125}, {3, 150, -200}, {1, 0, -200}, {3, -75, -50},
        {3, 75, -50}, {3, 0, -200}, {1, -33, 0}, {3, 33, 0}
    });
    Fill(gShapeCheck[0], {
        {10, 0, -150}, {11, 300, 67}, {1, 0, 0}, {3, 50, 0}, {1, 300, 0}, {3, 250, 0},
        {1, 250, -67}, {3, 250, 67}, {3, 50, -67}, {3, 50, 67}, {1, 50, -100}, {3, 250, -100},
        {3, 200, -150}, {1, 0, -33}, {3, 0, 33}
    });
    Fill(gShapePump[0], {
        {10, 0, -100}, {11, 300, 150}, {1, 0, 0}, {3, 50, 0}, {1, 300, -100}, {3, 150, -100},
        {100, 100, 0}, {200, 0, 0}, {5, 150, 0}, {1, 225, 75}, {3, 300, 150}, {3, 0, 150},
        {3, 75, 75}, {1, 0, -33}, {3, 0, 33}
    });
    Fill(gShapeComp[0], {
        {10, 0, -200}, {11, 300, 67}, {1, 0, 0}, {3, 50, 0}, {1, 300, -200}, {3, 183, -200},
        {3, 250, 0}, {3, 50, 0}, {3, 117, -200}, {3, 183, -200}, {1, 150, 0}, {3, 150, 67},
        {1, 0, -33}, {3, 0, 33}
    });
    Fill(gShapeFO[0], {
        {10, 0, -200}, {11, 300, 67}, {1, 0, 0}, {3, 100, 0}, {1, 300, 0}, {3, 200, 0},
        {1, 200, -67}, {3, 200, 67}, {1, 100, -67}, {3, 100, 67}, {1, 150, 25}, {3, 150, -100},
        {100, 50, 0}, {200, 0, 0}, {5, 150, -150}, {1, 0, -33}, {3, 0, 33}
    });
    Fill(gShapeHX[0], {
        {10, 0, -100}, {11, 300, 100}, {1, 0, 0}, {3, 50, 0}, {1, 300, 0}, {3, 250, 0},
        {1, 50, 0}, {3, 100, 0}, {3, 150, 67}, {3, 150, -67}, {3, 200, 0}, {3, 250, 0},
        {100, 100, 0}, {200, 0, 0}, {5, 150, 0}, {1, 0, -33}, {3, 0, 33}
    });
    Fill(gShapeHX[1], {
        {10, 0, -100}, {11, 300, 100}, {1, 0, 0}, {3, 50, 0}, {1, 300, 0}, {3, 250, 0},
        {1, 150, -100}, {3, 150, -50}, {3, 217, 0}, {3, 83, 0}, {3, 150, 50}, {3, 150, 100},
        {100, 100, 0}, {200, 0, 0}, {5, 150, 0}, {1, 0, -33}, {3, 0, 33}
    });
    Fill(gShapeHX[2], {
        {10, 0, -200}, {11, 300, 100}, {1, 0, 0}, {3, 50, 0}, {1, 300, 0}, {3, 250, 0},
        {1, 50, 0}, {3, 100, 0}, {3, 150, 67}, {3, 150, -67}, {3, 200, 0}, {3, 250, 0},
        {3, 250, 100}, {3, 50, 100}, {3, 50, -100}, {3, 100, -150}, {3, 100, -200},
        {3, 200, -200}, {3, 200, -150}, {3, 250, -100}, {3, 250, 0}, {1, 0, -33}, {3, 0, 33}
    });
    Fill(gShapeHX[3], {
        {10, 0, -67}, {11, 400, 67}, {1, 0, 0}, {3, 50, 0}, {1, 400, 0}, {3, 350, 0},
        {1, 50, -67}, {3, 350, -67}, {3, 350, 67}, {3, 50, 67}, {3, 50, -67}, {100, 67, 0},
        {200, kPi / 2, 3 * kPi / 2}, {6, 117, 0}, {100, 67, 0}, {200, 3 * kPi / 2, kPi / 2},
        {6, 283, 0}, {1, 117, -67}, {3, 283, 67}, {1, 117, 67}, {3, 283, -67}, {1, 0, -33},
        {3, 0, 33}
    });
    Fill(gShapeMisc[0], {
        {10, 0, -100}, {11, 300, 100}, {1, 0, 0}, {3, 50, 0}, {1, 300, 0}, {3, 250, 0},
        {1, 50, -100}, {4, 250, 100}, {1, 50, -100}, {3, 250, 100}, {1, 50, 100}, {3, 250, -100},
        {1, 0, -33}, {3, 0, 33}
    });
    Fill(gShapeExpand[0], {
        {10, 0, -100}, {11, 200, 100}, {1, 0, 0}, {3, 50, 0}, {1, 200, 0}, {3, 150, 0},
        {3, 150, 50}, {3, 50, 50}, {3, 50, -50}, {3, 150, -50}, {3, 150, 0}, {1, 0, -33},
        {3, 0, 33}
    });
    Fill(gShapeExpand[1], {
        {10, 0, -100}, {11, 200, 100}, {1, 0, 0}, {3, 50, 0}, {1, 200, 0}, {3, 150, 0},
        {3, 150, 50}, {3, 50, 100}, {3, 50, -100}, {3, 150, -50}, {3, 150, 0}, {1, 0, -33},
        {3, 0, 33}
    });
    Fill(gShapeExpand[2], {
        {10, 0, -100}, {11, 200, 100}, {1, 0, 0}, {3, 50, 0}, {1, 200, 0}, {3, 150, 0},
        {3, 150, 100}, {3, 50, 50}, {3, 50, -50}, {3, 150, -100}, {3, 150, 0}, {1, 0, -33},
        {3, 0, 33}
    });
    // The repeated rows at the origin are not redundant: they fill the step numbers that
    // PlaceMultiPort looks up for four inlet and outlet pairs, and put all those nozzles on the
    // anchor.
    Fill(gShapeJunc[0], {
        {10, -50, -50}, {11, 50, 50}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0},
        {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0},
        {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, -50, -50}, {8, 50, 50}
    });
    // The inlet and outlet of each pair share one point, at (0, 0), (200, 200) and (400, 0), so a
    // line meets the tee at the same place whichever way it flows. Repeated rows keep the nozzle
    // step numbers in place.
    Fill(gShapeTee[0], {
        {10, 0, -50}, {11, 400, 200}, {1, 0, 0}, {3, 100, 0}, {1, 0, 0}, {1, 0, 0}, {1, 200, 200},
        {3, 200, 125}, {1, 200, 200}, {1, 0, 0}, {1, 400, 0}, {3, 300, 0}, {1, 400, 0}, {1, 0, 0},
        {1, 100, -50}, {3, 300, -50}, {3, 300, 50}, {3, 250, 50}, {3, 250, 125}, {3, 150, 125},
        {3, 150, 50}, {3, 100, 50}, {3, 100, -50}
    });
    // The number of nozzle points in each vessel table must agree with VesselShapeNozzles: two
    // pairs need four points, here (0, 0), (200, -400), (400, 0) and (200, 400).
    Fill(gShapeVessel[0], {
        {10, 0, -400}, {11, 400, 400}, {1, 0, 0}, {3, 50, 0}, {1, 200, -400}, {3, 200, -350},
        {1, 400, 0}, {3, 350, 0}, {1, 200, 400}, {3, 200, 350}, {1, 50, -200}, {4, 350, 200},
        {100, 150, 0}, {200, 0, kPi}, {6, 200, -200}, {100, 150, 0}, {200, kPi, 2 * kPi},
        {6, 200, 200}, {1, 0, -33}, {3, 0, 33}, {1, 400, -33}, {3, 400, 33}
    });
    Fill(gShapeVessel[1], {
        {10, 0, -200}, {11, 1000, 200}, {1, 0, 0}, {3, 50, 0}, {1, 800, -200}, {3, 800, -150},
        {1, 300, -200}, {3, 300, -150}, {1, 800, 200}, {3, 800, 150}, {1, 300, 200},
        {3, 300, 150}, {1, 600, 400}, {3, 600, 350}, {1, 200, -150}, {3, 850, -150},
        {3, 850, 150}, {3, 700, 150}, {3, 700, 250}, {3, 500, 250}, {3, 500, 150}, {3, 200, 150},
        {3, 200, -150}, {100, 150, 0}, {200, kPi / 2, 3 * kPi / 2}, {6, 200, 0}, {100, 150, 0},
        {200, 3 * kPi / 2, kPi / 2}, {6, 850, 0}, {100, 100, 0}, {200, kPi, 0}, {6, 600, 250},
        {1, 0, -33}, {3, 0, 33}, {1, 267, -200}, {3, 333, -200}, {1, 267, 200}, {3, 333, 200}
    });
    Fill(gShapeVessel[2], {
        {10, 0, -400}, {11, 400, 1200}, {1, 0, 0}, {3, 50, 0}, {1, 200, -400}, {3, 200, -350},
        {1, 400, 0}, {3, 350, 0}, {1, 400, 400}, {3, 350, 400}, {1, 400, 800}, {3, 350, 800},
        {1, 200, 1200}, {3, 200, 1150}, {1, 0, 800}, {3, 50, 800}, {1, 0, 400}, {3, 50, 400},
        {1, 50, -200}, {4, 350, 1000}, {100, 150, 0}, {200, 0, kPi}, {6, 200, -200},
        {100, 150, 0}, {200, kPi, 2 * kPi}, {6, 200, 1000}, {1, 0, -33}, {3, 0, 33},
        {1, 400, -33}, {3, 400, 33}, {1, 400, 777}, {3, 400, 833}, {1, 0, 777}, {3, 0, 833}
    });
    Fill(gShapeVessel[3], {
        {10, 0, -350}, {11, 400, 50}, {1, 0, 0}, {3, 50, 0}, {1, 0, -200}, {3, 50, -200},
        {1, 400, -200}, {3, 350, -200}, {1, 400, 0}, {3, 350, 0}, {1, 50, -250}, {3, 200, -350},
        {3, 350, -250}, {3, 350, 50}, {3, 50, 50}, {3, 50, -250}, {1, 0, -33}, {3, 0, 33},
        {1, 400, -167}, {3, 400, -233}
    });
}
// clang-format on

double NormAngle(double a) {
    // Infinity would never leave the loops below, since subtracting a turn does not change it, and
    // NaN would pass straight through, so both become 0.
    if (!std::isfinite(a)) return 0;
    while (a > kTwoPi) a -= kTwoPi;
    while (a < 0) a += kTwoPi;
    // Both ends of the range are possible: exactly kTwoPi is kept and not folded to 0, so an arc
    // that ends at a full turn does not lose its end.
    return a;
}

// Returns a copy of s turned by rot degrees about the anchor, then mirrored, then moved to (x0,
// y0). The order matters: with rot 90 and flipX -1, the point (300, -100) turns to (100, 300) and
// is then mirrored to (-100, 300). The flips are plain factors and should be 1 or -1; a 0 would
// collapse that axis onto the anchor.
ShapeRec PlaceShape(const ShapeRec& s, double x0, double y0, int32_t rot, int32_t flipX,
                    int32_t flipY) {
    ShapeRec p = s;
    const double r = rot * kPi / 180;
    // A sheet's items turn by a few angles, and a drag places thousands a step: the last
    // angle's cosine and sine are kept.
    struct Turn {
        int32_t rot;
        double c, sn;
    };
    // One copy per thread, so concurrent placements need no lock. The starting key is a value no
    // ordinary angle has, which makes the first call compute its own pair.
    thread_local Turn kept{std::numeric_limits<int32_t>::min(), 1, 0};
    if (kept.rot != rot) kept = {rot, std::cos(r), std::sin(r)};
    const double c = kept.c;
    const double sn = kept.sn;
    const double fx = flipX;
    const double fy = flipY;
    // Last is capped so that a record with too large a value cannot drive the loop past the last
    // allowed step.
    const int last = std::min<int32_t>(s.Last, kShapeMaxStep);
    for (int i = 0; i <= last; ++i) {
        const double x = s.X[i];
        const double y = s.Y[i];
        // A radius is a length, which neither turning, mirroring nor moving changes; the value
        // copied from s stands.
        if (s.Op[i] == kOpRadius) continue;
        if (s.Op[i] == kOpAngles) {
            // Angles run against the sense in which points turn, hence the minus. With rot 90, an
            // arc from 0 to pi becomes 3pi/2 to pi/2: the start may exceed the end, and the pair
            // must not be sorted.
            double a0 = NormAngle(x - r);
            double a1 = NormAngle(y - r);
            // A mirrored arc starts at the mirror image of its old end.
            if (flipX == -1) {
                // The old start is still needed for the new end, so the new start waits in b0. For
                // example, pi/2 to 3pi/2 becomes 3pi/2 to pi/2, the opposite half.
                const double b0 = NormAngle(kPi - a1);
                a1 = NormAngle(kPi - a0);
                a0 = b0;
            }
            if (flipY == -1) {
                // Works on the angles already mirrored in x, so an item flipped both ways gets
                // both changes. An arc from 0 to pi becomes pi to 0.
                const double b0 = NormAngle(-a1);
                a1 = NormAngle(-a0);
                a0 = b0;
            }
            p.X[i] = static_cast<float>(a0);
            p.Y[i] = static_cast<float>(a1);
            continue;
        }
        p.X[i] = static_cast<float>(fx * (x * c - y * sn) + x0);
        p.Y[i] = static_cast<float>(fy * (x * sn + y * c) + y0);
    }
    // Turning or mirroring can reverse the box corners, so each axis is put back in ascending
    // order. For the first valve at rot 90, (0, -200) and (300, 67) become (200, 0) and (-67, 300)
    // from the anchor; the x values are swapped to -67 and 200.
    if (p.X[0] > p.X[1]) std::swap(p.X[0], p.X[1]);
    if (p.Y[0] > p.Y[1]) std::swap(p.Y[0], p.Y[1]);
    return p;
}

// Names are compared exactly, case included, and any unknown or empty type falls back to variant
// 0, as in the other variant functions, so the index stays valid.
int ShapeVariantFeed(const std::string& type) {
    if (type == "Vessel") return 2;
    if (type == "Tank") return 1;
    return 0;
}

int ShapeVariantValve(const std::string& type2) {
    if (type2 == "Angle") return 2;
    if (type2 == "Block") return 1;
    return 0;
}

// The type is tested first; side matters only when it is neither an air cooler nor a heater.
int ShapeVariantHX(const std::string& type, const std::string& side) {
    if (type == "AirCooler") return 3;
    if (type == "Heater") return 2;
    return side == "Shell" ? 1 : 0;
}

// Negative types count back from the end: -1 gives 2 and -2 gives 1. Anything outside -2 to 2
// gives 0.
int ShapeVariantExpand(int32_t type) {
    if (type >= 0 && type <= 2) return type;
    if (type >= -2 && type < 0) return type + 3;
    return 0;
}

int ShapeVariantVessel(const std::string& type) {
    if (type == "Tank") return 3;
    if (type == "Column") return 2;
    if (type == "Horizontal") return 1;
    return 0;
}

// Counts pairs, each one inlet and one outlet, so variant 2 has eight nozzle points. The default
// covers variants 0 and 3.
int VesselShapeNozzles(int variant) {
    switch (variant) {
        case 1:
            return 3;
        case 2:
            return 4;
        default:
            return 2;
    }
}

namespace {

// Takes the box from steps 0 and 1 after PlaceShape has ordered them, so box1 holds the smaller x
// and y for every item.
ShapeRec PlaceAt(const ShapeRec& s, const PortRec& anchor, const IkonRec& ik, XYRec& box1,
                 XYRec& box2) {
    ShapeRec p = PlaceShape(s, anchor.X, anchor.Y, ik.Rot, ik.FlipX, ik.FlipY);
    box1.X = p.X[0];
    box1.Y = p.Y[0];
    box2.X = p.X[1];
    box2.Y = p.Y[1];
    return p;
}

void SetPort(PortRec& port, const ShapeRec& p, int step) {
    port.X = p.X[step];
    port.Y = p.Y[step];
}

// NozIn is the fixed point and is only read; NozOut is derived from it and overwritten on every
// call.
template <class Rec>
ShapeRec PlaceTwoPort(Rec& r, const ShapeRec& variant) {
    ShapeRec p = PlaceAt(variant, r.NozIn, r.Ikon, r.Box1, r.Box2);
    SetPort(r.NozOut, p, 4);
    return p;
}

// Nozzles are numbered from 1. NozIn[1] is both the anchor and the first one written, which is
// harmless because placement has finished by then and its step lies at the origin.
template <class Rec>
ShapeRec PlaceMultiPort(Rec& r, const ShapeRec& variant, int k) {
    ShapeRec p = PlaceAt(variant, r.NozIn[1], r.Ikon, r.Box1, r.Box2);
    for (int m = 1; m <= k; ++m) {
        SetPort(r.NozIn[m], p, NozzleStepIn(m));
        SetPort(r.NozOut[m], p, NozzleStepOut(m));
    }
    return p;
}

}  // namespace

ShapeRec PlaceItemShape(FeedRec& r, bool product) {
    const auto& table = product ? gShapeProd : gShapeFeed;
    return PlaceAt(table[ShapeVariantFeed(r.Type)], r.Noz, r.Ikon, r.Box1, r.Box2);
}

ShapeRec PlaceItemShape(ValveRec& r) {
    return PlaceTwoPort(r, gShapeValve[ShapeVariantValve(r.Type2)]);
}
ShapeRec PlaceItemShape(CheckRec& r) {
    return PlaceTwoPort(r, gShapeCheck[0]);
}
ShapeRec PlaceItemShape(PumpRec& r) {
    return PlaceTwoPort(r, gShapePump[0]);
}
ShapeRec PlaceItemShape(CompRec& r) {
    return PlaceTwoPort(r, gShapeComp[0]);
}
ShapeRec PlaceItemShape(FORec& r) {
    return PlaceTwoPort(r, gShapeFO[0]);
}
ShapeRec PlaceItemShape(HXRec& r) {
    return PlaceTwoPort(r, gShapeHX[ShapeVariantHX(r.Type, r.Side)]);
}
ShapeRec PlaceItemShape(MiscRec& r) {
    return PlaceTwoPort(r, gShapeMisc[0]);
}
ShapeRec PlaceItemShape(ExpandRec& r) {
    return PlaceTwoPort(r, gShapeExpand[ShapeVariantExpand(r.Type)]);
}
ShapeRec PlaceItemShape(JuncRec& r) {
    return PlaceMultiPort(r, gShapeJunc[0], 4);
}
ShapeRec PlaceItemShape(TeeRec& r) {
    return PlaceMultiPort(r, gShapeTee[0], 3);
}
ShapeRec PlaceItemShape(VesselRec& r) {
    const int v = ShapeVariantVessel(r.Type);
    const int k = VesselShapeNozzles(v);
    // The count follows the type on each placement. After a change from column to tank it drops
    // from 4 to 2, and nozzles 3 and 4 keep their old coordinates.
    r.NozN = k;
    return PlaceMultiPort(r, gShapeVessel[v], k);
}

}  // namespace nolv
