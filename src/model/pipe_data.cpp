#include "model/pipe_data.h"

namespace nolv {

std::vector<PipeDataRec> gPipeData(1);

int32_t PipeDataFind(const std::string& Mat) {
    for (size_t s = 1; s < gPipeData.size(); ++s)
        if (gPipeData[s].Mat == Mat) return static_cast<int32_t>(s);
    return 0;
}

}  // namespace nolv
