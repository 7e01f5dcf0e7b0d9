#pragma once
// A value put back at the end of a scope, by a fault thrown through it too: what a check reads
// in place of the value stands in only while the scope lives.

#include <utility>

namespace nolv {

// Keeps a copy of what `slot` holds when made and puts it back into `slot` when it ends.
template <class T>
class KeptValue {
  public:
    explicit KeptValue(T& slot) : slot_(slot), kept_(slot) {}
    ~KeptValue() { slot_ = std::move(kept_); }
    KeptValue(const KeptValue&) = delete;
    KeptValue& operator=(const KeptValue&) = delete;

  private:
    T& slot_;
    T kept_;
};

}  // namespace nolv
