#pragma once
// The tags of the equipment items: the item's number and, by the tag mode, its input lines
// ("Input") or the result lines its view flags choose ("Result"), stacked under its symbol in
// the display units. Each routine reads the record its kind's draw routine has just placed.

#include <cstdint>
#include <string>

namespace nolv {

void Feed_Tag(int32_t target, int32_t i, const std::string& mode);
void Product_Tag(int32_t target, int32_t i, const std::string& mode);
void Valve_Tag(int32_t target, int32_t i, const std::string& mode);
void Check_Tag(int32_t target, int32_t i, const std::string& mode);
void Pump_Tag(int32_t target, int32_t i, const std::string& mode);
void Comp_Tag(int32_t target, int32_t i, const std::string& mode);
void FO_Tag(int32_t target, int32_t i, const std::string& mode);
void HX_Tag(int32_t target, int32_t i, const std::string& mode);
void Misc_Tag(int32_t target, int32_t i, const std::string& mode);
void Expand_Tag(int32_t target, int32_t i, const std::string& mode);
void Vessel_Tag(int32_t target, int32_t i, const std::string& mode);
void Tee_Tag(int32_t target, int32_t i, const std::string& mode);
void Split_Tag(int32_t target, int32_t i, const std::string& mode);

}  // namespace nolv
