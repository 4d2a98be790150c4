#pragma once
// A random blend of two easings: each choice point carries one random weight, and the weight
// moves linearly between choice points, so the curve wanders between the easings differently
// for every sampler.

#include <cstdint>
#include <memory>
#include <vector>

#include "fx/easing/Easing.h"

namespace kestrel {

class RandTrajectoryInstance;

class RandTrajectory : public Easing, public std::enable_shared_from_this<RandTrajectory> {
public:
    static std::shared_ptr<RandTrajectory> Make(EasingPtr first, EasingPtr second);
    RandTrajectory(EasingPtr first, EasingPtr second)
        : first_(std::move(first)), second_(std::move(second)) {}
    RandTrajectory& addChoicePoint(double t);
    std::shared_ptr<RandTrajectoryInstance> makeInstance(int32_t seed) const;
    double getSample(const ISampler* sampler, double t) const override;

private:
    EasingPtr first_, second_;
    std::vector<double> choices_;
};

// Draws fixed by (seed, offset); samples its parent with itself as the sampler.
class RandTrajectoryInstance : public Easing, public ISampler {
public:
    RandTrajectoryInstance(std::shared_ptr<const RandTrajectory> parent, int32_t seed)
        : parent_(std::move(parent)), seed_(seed) {}
    double getRandomSample(int32_t offset) const override;
    double getSample(const ISampler* sampler, double t) const override;

private:
    std::shared_ptr<const RandTrajectory> parent_;
    int32_t seed_;
};

}  // namespace kestrel
