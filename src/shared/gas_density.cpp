#include "shared/gas_density.h"

#include <cmath>

#include "platform/guarded_math.h"
#include "shared/model_step.h"
#include "shared/units.h"

namespace nolv {

double VapDensity(double z, double mw, double presG, double tempC) {
    if (z <= 0 || tempC + 273.15 <= 0) return 0;
    double r = 0;
    ModelStep("Error! In vapor density = ",
              [&] { r = std::fabs(Div(Div(Div((Patm + presG) * mw, 8.314), tempC + 273.15), z)); });
    return r;
}

}  // namespace nolv
