#include "shared/model_step.h"

#include <string>

#include "shared/run_log.h"

namespace nolv {

void ModelFault(std::string_view prefix, const RtError& e) {
    std::string text(prefix);
    text += std::to_string(e.number());
    text += " : ";
    text += e.description();
    RunLog(text);
}

void ModelFault(std::string_view prefix, int number) {
    ModelFault(prefix, RtError(number));
}

}  // namespace nolv
