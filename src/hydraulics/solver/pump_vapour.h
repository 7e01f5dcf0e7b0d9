#pragma once
// A pump whose suction line carries vapour where it reaches the pump: how much, by volume and by
// mass, and where the vapour comes from, walked back against the flow to the first place the
// fluid holds it: a feed whose fluid holds it as given, a vessel, junction or tee that sends it
// on, a line along which the liquid flashes, or an item across which it does.

#include <cstdint>
#include <string>

namespace nolv {

// The share of a line end's volume its vapour takes (0 to 1), from the liquid weight fraction
// and the two phases' densities there; -1 where they do not tell it.
double VapourVolumeShare(double liquidFraction, double liquidDensity, double vapourDensity);

// "its suction line L1 carries 66.7 % vapour by volume (0.543 % by mass) where it reaches the
// pump; the vapour comes from Feed D-1, whose fluid at 120.0 F and 15.6 psig, where the line
// starts, is 66.9 % vapour by volume." for pump i (1..nPump) in the case as the records hold
// it; "" where its suction line carries none there, or no flow runs forward through it.
std::string PumpSuctionVapourText(int32_t pump);

// Every pump whose suction carries vapour, each said as "Pump P-1 takes vapour: " and its
// text above, joined by a blank; "" where none does. What a case that found no plausible
// solution names as the cause its other messages may follow from.
std::string PumpsTakingVapourText();

}  // namespace nolv
