#pragma once
// A 64-bit unsigned integer whose arithmetic wraps modulo 2^64, built from two 32-bit words.

#include <cstdint>

namespace kestrel {

class Long {
public:
    Long() = default;
    // high * 2^32 + low, both taken as unsigned words.
    Long(int32_t high, int32_t low) { assign(high, low); }

    // One shared scratch value, overwritten by the next call.
    static Long& Temporary(int32_t high, int32_t low);

    Long& assign(int32_t high, int32_t low) {
        value_ = (uint64_t{static_cast<uint32_t>(high)} << 32) | static_cast<uint32_t>(low);
        return *this;
    }
    Long& copyFrom(const Long& other) {
        value_ = other.value_;
        return *this;
    }
    Long& add(const Long& other) {
        value_ += other.value_;
        return *this;
    }
    Long& multiply(const Long& other) {
        value_ *= other.value_;
        return *this;
    }
    Long& bitwiseXor(const Long& other) {
        value_ ^= other.value_;
        return *this;
    }
    Long& bitwiseAnd(const Long& other) {
        value_ &= other.value_;
        return *this;
    }
    int32_t getLowerInt() const { return static_cast<int32_t>(static_cast<uint32_t>(value_)); }
    int32_t getUpperInt() const {
        return static_cast<int32_t>(static_cast<uint32_t>(value_ >> 32));
    }

private:
    uint64_t value_ = 0;
};

}  // namespace kestrel
