#pragma once
// Equipment symbol shapes: each symbol variant is a small program of drawing steps, placed at
// an item's anchor with its rotation and flips before it is drawn. The tables are rebuilt by
// every new-project reset and are never saved with a project.

#include <array>
#include <cstdint>
#include <string>

#include "model/common_rec.h"

namespace nolv {

struct FeedRec;
struct ValveRec;
struct CheckRec;
struct PumpRec;
struct CompRec;
struct FORec;
struct HXRec;
struct MiscRec;
struct ExpandRec;
struct JuncRec;
struct TeeRec;
struct VesselRec;

inline constexpr int kShapeMaxStep = 40;

// Op codes of the steps.
enum ShapeOp : int32_t {
    kOpMove = 1,
    kOpPoint = 2,
    kOpLine = 3,
    kOpBox = 4,
    kOpCircle = 5,
    kOpArc = 6,
    kOpFilledBox = 8,
    kOpOpaqueBox = 9,
    kOpBox1 = 10,
    kOpBox2 = 11,
    kOpRadius = 100,
    kOpAngles = 200,
};

// One symbol variant: steps 0..Last (at most 0..40) of op code and two operands, twips
// relative to the anchor (y downward) or radians for op 200.
struct ShapeRec {
    int32_t Last = 0;
    std::array<int32_t, kShapeMaxStep + 1> Op{};
    std::array<float, kShapeMaxStep + 1> X{};
    std::array<float, kShapeMaxStep + 1> Y{};
};

extern std::array<ShapeRec, 3> gShapeFeed;
extern std::array<ShapeRec, 3> gShapeProd;
extern std::array<ShapeRec, 3> gShapeValve;
extern std::array<ShapeRec, 1> gShapeCheck;
extern std::array<ShapeRec, 1> gShapePump;
extern std::array<ShapeRec, 1> gShapeComp;
extern std::array<ShapeRec, 1> gShapeFO;
extern std::array<ShapeRec, 4> gShapeHX;
extern std::array<ShapeRec, 1> gShapeMisc;
extern std::array<ShapeRec, 3> gShapeExpand;
extern std::array<ShapeRec, 4> gShapeVessel;
extern std::array<ShapeRec, 1> gShapeJunc;
extern std::array<ShapeRec, 1> gShapeTee;

// Fills all thirteen tables (the new-project reset).
void FillShapeTables();

// Brings an angle into [0, 2*pi]; exactly 2*pi stays.
double NormAngle(double a);

// A copy of s placed at the anchor (x0, y0) turned clockwise by rot degrees on the sheet and
// then mirrored about the anchor (flipX, flipY: 1 or -1); steps 0 and 1 come out as the
// left/top and right/bottom corners of the box.
ShapeRec PlaceShape(const ShapeRec& s, double x0, double y0, int32_t rot, int32_t flipX,
                    int32_t flipY);

// Variant selected by a record (text comparisons exact and case-sensitive).
int ShapeVariantFeed(const std::string& type);  // feeds and products
int ShapeVariantValve(const std::string& type2);
int ShapeVariantHX(const std::string& type, const std::string& side);
int ShapeVariantExpand(int32_t type);  // codes outside -2..2 draw straight (0)
int ShapeVariantVessel(const std::string& type);
// Nozzles per side of a vessel variant: 2, 3, 4, 2.
int VesselShapeNozzles(int variant);

// Steps that carry the multi-port nozzles m = 1, 2, ...
inline constexpr int NozzleStepIn(int m) {
    return 4 * m - 2;
}
inline constexpr int NozzleStepOut(int m) {
    return 4 * m;
}

// Place an item's symbol: selects the variant, places it at the anchor port with the item's
// orientation, stores the box into Box1/Box2 and the nozzle steps into the ports (and NozN of
// a vessel). Returns the placed steps for the drawing.
ShapeRec PlaceItemShape(FeedRec& r, bool product);
ShapeRec PlaceItemShape(ValveRec& r);
ShapeRec PlaceItemShape(CheckRec& r);
ShapeRec PlaceItemShape(PumpRec& r);
ShapeRec PlaceItemShape(CompRec& r);
ShapeRec PlaceItemShape(FORec& r);
ShapeRec PlaceItemShape(HXRec& r);
ShapeRec PlaceItemShape(MiscRec& r);
ShapeRec PlaceItemShape(ExpandRec& r);
ShapeRec PlaceItemShape(JuncRec& r);
ShapeRec PlaceItemShape(TeeRec& r);
ShapeRec PlaceItemShape(VesselRec& r);

}  // namespace nolv
