#pragma once
// The engine's main random generator: a thin wrapper over the framework generator whose
// draws every replay depends on. Snapshots keep its state under "s0" .. "s3".

#include <cstdint>
#include <string>

#include "random/JavaLCG.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class EngineRNG {
public:
    // As JavaLCG: a zero first seed seeds from the second alone, a zero second seed from the
    // first alone, otherwise from both.
    void initialize(int32_t high, int32_t low) { _rng.initialize(high, low); }
    // [0, n): no draw for n <= 1, one for a power of two, else one per rejection attempt.
    int32_t nextInt(int32_t n) { return _rng.nextInt(n); }
    // The top `bits` bits of the next output (32: the whole signed value).
    int32_t next(int32_t bits) { return _rng.next(bits); }

    // items[0 .. n - 1] shuffled as JavaLCG::shuffle does: one nextInt(n) per item.
    template <typename T>
    void shuffle(T* items, int32_t n) {
        _rng.shuffle(items, n);
    }

    void save(kestrel::IStore& store) const { _rng.save(store); }
    // The four state words; a missing one reads as 0.
    void read(kestrel::IRead& reader) { _rng.read(reader); }

    const kestrel::JavaLCG& rng() const { return _rng; }
    // "Xoshiro128{s0, s1, s2, s3}", for log lines.
    std::string stateToString() const { return _rng.stateToString(); }

private:
    kestrel::JavaLCG _rng;
};

}  // namespace match3
