#pragma once
// A drawing test's reach into any equipment kind's record.

#include <type_traits>

#include "model/project.h"

namespace nolv {

// Calls f(record) for record i of an equipment kind (pipes and symbols are passed over).
template <class F>
void OnEquip(Kind k, int32_t i, F&& f) {
    WithKind(k, [&](Kind, auto& v, int32_t&) {
        using R = typename std::decay_t<decltype(v)>::value_type;
        if constexpr (!std::is_same_v<R, PipeRec> && !std::is_same_v<R, SymbolRec>)
            f(v[static_cast<size_t>(i)]);
    });
}

}  // namespace nolv
