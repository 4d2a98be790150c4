#pragma once
// Curves that animations sample at a normalised time t (0 at the start of an interpolation, 1
// at its end). Easings hold no per-run state and never change after construction (but the
// writable value of a constant), so one easing may be shared by any number of runs; what
// differs between runs comes from the sampler's random numbers.

#include <cstdint>
#include <functional>
#include <memory>

#include "adaptive/rx/RX.h"

namespace kestrel {

class ISampler {
public:
    virtual ~ISampler() = default;
    // A float in [0, 1); the same offset always gives the same value for one sampler.
    virtual double getRandomSample(int32_t offset) const = 0;
};

class Easing {
public:
    virtual ~Easing() = default;
    // The sampler may be absent where nothing draws random numbers.
    virtual double getSample(const ISampler* sampler, double t) const;
};

using EasingPtr = std::shared_ptr<const Easing>;

class EasingConstant : public Easing {
public:
    static std::shared_ptr<EasingConstant> Make(double value);
    explicit EasingConstant(double v) : value(v) {}
    double getSample(const ISampler*, double) const override { return value; }

    double value;
};

// The two operands are sampled with the same sampler and t, a first.
template <class Combine>
class EasingBinary : public Easing {
public:
    static EasingPtr Make(EasingPtr a, EasingPtr b) {
        return std::make_shared<EasingBinary>(std::move(a), std::move(b));
    }
    EasingBinary(EasingPtr a, EasingPtr b) : a_(std::move(a)), b_(std::move(b)) {}
    double getSample(const ISampler* sampler, double t) const override {
        const double a = a_->getSample(sampler, t);
        return Combine{}(a, b_->getSample(sampler, t));
    }

private:
    EasingPtr a_, b_;
};

using EasingAdd = EasingBinary<std::plus<double>>;
using EasingSub = EasingBinary<std::minus<double>>;
using EasingMul = EasingBinary<std::multiplies<double>>;

// The reactive value's current value as a number; t is ignored.
class EasingRX : public Easing {
public:
    static EasingPtr Make(RXValuePtr rx);
    explicit EasingRX(RXValuePtr rx) : rx_(std::move(rx)) {}
    double getSample(const ISampler* sampler, double t) const override;

private:
    RXValuePtr rx_;
};

}  // namespace kestrel
