#pragma once
// A platform random source that hands out a fixed sequence of uniform numbers, installed for
// its lifetime: what code drawing from Platform::random sees in a test is known in advance.
// The sequence repeats when it runs out; draws are counted.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace kestrel::testing {

class SequenceRandom : public platform::IRandomSource {
public:
    explicit SequenceRandom(std::vector<double> values) : values_(std::move(values)) {
        previous_ = platform::Platform::install({nullptr, nullptr, nullptr, this});
    }
    ~SequenceRandom() override { platform::Platform::install(previous_); }
    SequenceRandom(const SequenceRandom&) = delete;
    SequenceRandom& operator=(const SequenceRandom&) = delete;

    // The golden sequence of the particle scripts: u(k) = ((7919 k + 13) mod 10007) / 10007.
    static std::vector<double> Golden(size_t count) {
        std::vector<double> values(count);
        for (size_t k = 0; k < count; ++k)
            values[k] = static_cast<double>((7919 * k + 13) % 10007) / 10007.0;
        return values;
    }

    double uniform() override {
        const double v = values_[draws_ % values_.size()];
        ++draws_;
        return v;
    }
    std::vector<uint8_t> secureBytes(size_t count) override {
        return std::vector<uint8_t>(count, 0);
    }
    size_t draws() const { return draws_; }

private:
    std::vector<double> values_;
    size_t draws_ = 0;
    platform::Services previous_;
};

}  // namespace kestrel::testing
