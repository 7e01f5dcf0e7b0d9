#include "hydraulics/solver/run_hooks.h"

namespace nolv {

RunHooks gRunHooks;

}  // namespace nolv
