#pragma once
// An easing that reads an animatable number: its current value as the layers render it. t and
// the sampler are ignored. The easing does not own the property: whoever builds it keeps the
// property alive for as long as the easing is sampled.

#include <memory>

#include "fx/easing/Easing.h"

namespace kestrel {

class NumberProperty;

class EasingSample : public Easing {
public:
    // A null property raises "EasingSample property is null".
    static std::shared_ptr<EasingSample> Make(NumberProperty* prop);
    explicit EasingSample(NumberProperty* prop) : prop_(prop) {}
    double getSample(const ISampler* sampler, double t) const override;

private:
    NumberProperty* prop_;
};

}  // namespace kestrel
