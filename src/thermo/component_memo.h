#pragma once
// A value made of a component's constants alone, kept on the thread for the component's place
// while the constants it is made of stay as they are, bit for bit.

#include <array>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "model/common_rec.h"

namespace nolv {

template <class Value, size_t N>
class ComponentMemo {
  public:
    using Key = std::array<float, N>;

    // The value kept at place i for the constants `key`, or null.
    const Value* Find(int i, const Key& key) const {
        if (i < 0 || i > kMaxComp) return nullptr;
        const Slot& s = slots_[static_cast<size_t>(i)];
        return s.valid && std::memcmp(s.key.data(), key.data(), sizeof key) == 0 ? &s.value
                                                                                 : nullptr;
    }
    // Keeps v at place i for `key`; `keep` false forgets what the place held (a value whose
    // making said something, which must be said again each time).
    void Keep(int i, const Key& key, const Value& v, bool keep = true) {
        if (i < 0 || i > kMaxComp) return;
        slots_[static_cast<size_t>(i)] = {key, v, keep};
    }

  private:
    struct Slot {
        Key key{};
        Value value{};
        bool valid = false;
    };
    std::array<Slot, kMaxComp + 1> slots_{};
};

}  // namespace nolv
