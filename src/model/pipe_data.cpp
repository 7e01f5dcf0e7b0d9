#include "model/pipe_data.h"

namespace nolv {

std::vector<PipeDataRec> gPipeData(1);

}  // namespace nolv
