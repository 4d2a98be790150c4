#pragma once
// The reproducible random generator that every other part of the system draws from: one
// xoshiro128++ generator behind the draw interface the game uses. Replays and versus matches
// depend on every draw, so the seeding rules and the rejection loop of nextInt are fixed.
// Draws allocate nothing and use only 32-bit integer operations.

#include <bit>
#include <cstdint>
#include <string>
#include <utility>

#include "random/Xoshiro128.h"

namespace kestrel {

class JavaLCG {
public:
    explicit JavaLCG(int32_t high = 0, int32_t low = 0) { initialize(high, low); }

    // high 0: seed1(low); else low 0: seed1(high); else seed2(high, low).
    void initialize(int32_t high, int32_t low);

    int32_t generate() { return inner_.next(); }
    // bits 32 (or more): one word, signed; bits 1 to 31: its top bits, in [0, 2^bits);
    // bits 0 (or less): 0. One draw in every case.
    int32_t next(int32_t bits) {
        const auto word = static_cast<uint32_t>(inner_.next());
        if (bits >= 32)
            return static_cast<int32_t>(word);
        if (bits <= 0)
            return 0;
        return static_cast<int32_t>(word >> (32 - bits));
    }
    // A value in [0, n): no draw for n <= 1, one draw for a power of two, otherwise one draw
    // per attempt of the rejection loop. Inline, as the generator's step is.
    int32_t nextInt(int32_t n) {
        if (n <= 1)
            return 0;
        const auto un = static_cast<uint32_t>(n);
        if ((un & (0u - un)) == un)
            return next(std::countr_zero(un));
        return below(un, KeptBelow(un));
    }

    // For i from 0 to n - 1: j = nextInt(n), then items i and j exchanged. The same draws and
    // order as that loop of single draws; the state lives in a local copy for the loop, so that
    // it stays in registers instead of being reloaded and stored around every exchange, and
    // nextInt's tests of n, which are the same for every item, are made once.
    template <typename T>
    void shuffle(T* items, int32_t n) {
        if (n <= 1)
            return;
        JavaLCG local = *this;
        const auto un = static_cast<uint32_t>(n);
        if ((un & (0u - un)) == un) {
            const int32_t bits = std::countr_zero(un);
            for (int32_t i = 0; i < n; ++i)
                std::swap(items[i], items[local.next(bits)]);
        } else {
            const uint32_t kept = KeptBelow(un);
            for (int32_t i = 0; i < n; ++i)
                std::swap(items[i], items[local.below(un, kept)]);
        }
        *this = local;
    }

    void scrambleFrom(const JavaLCG& other) { inner_.scrambleFrom(other.inner_); }
    void save(IStore& store) const { inner_.save(store); }
    void read(IRead& archive) { inner_.read(archive); }
    void saveState(ByteArray& output) const { inner_.saveState(output); }
    void loadState(ByteArray& input) { inner_.loadState(input); }
    std::string stateToString() const { return inner_.stateToString(); }

    const Xoshiro128& generator() const { return inner_; }

private:
    // nextInt(n) of an n above 1 that is not a power of two: a draw of 31 bits is kept when it
    // lies below kept, the largest multiple of n not above 2^31, so that every value of
    // [0, n) is taken by as many draws; else the next draw is tried.
    static uint32_t KeptBelow(uint32_t n) { return 0x80000000u - 0x80000000u % n; }
    int32_t below(uint32_t n, uint32_t kept) {
        for (;;) {
            const auto bits = static_cast<uint32_t>(next(31));
            if (bits < kept)
                return static_cast<int32_t>(bits % n);
        }
    }

    Xoshiro128 inner_;
};

}  // namespace kestrel
