/*
 * Blends two easings by a weight interpolated between random draws, one for each choice point. An
 * instance hands itself to its parent as the sampler, so its seed fixes the weights.
 */
#include "fx/easing/RandTrajectory.h"

#include <cmath>

#include "random/JavaLCG.h"

namespace kestrel {

std::shared_ptr<RandTrajectory> RandTrajectory::Make(EasingPtr first, EasingPtr second) {
    return std::make_shared<RandTrajectory>(std::move(first), std::move(second));
}

// Points must be added in rising order, because getSample finds the interval by halving.
RandTrajectory& RandTrajectory::addChoicePoint(double t) {
    choices_.push_back(t);
    return *this;
}

std::shared_ptr<RandTrajectoryInstance> RandTrajectory::makeInstance(int32_t seed) const {
    return std::make_shared<RandTrajectoryInstance>(shared_from_this(), seed);
}

double RandTrajectory::getSample(const ISampler* sampler, double t) const {
    const size_t n = choices_.size();
    double p;
    // Without two points there is no interval, so one draw serves for every t.
    if (n < 2) {
        p = sampler->getRandomSample(0);
    } else {
        size_t low = 0, high = n - 1;
        while (high - low > 1) {
            const size_t middle = (low + high) / 2;
            if (choices_[middle] > t)
                high = middle;
            else if (choices_[middle + 1] <= t)
                low = middle + 1;
            else
                break;
        }
        size_t i = (low + high) / 2;
        if (i > n - 2)
            i = n - 2;
        // For points 0, 0.5, 1 and t 0.75, i is 1 and f is 0.5: the weight is the mean of draws 1
        // and 2. A t outside the points extrapolates the weight.
        const double r0 = sampler->getRandomSample(static_cast<int32_t>(i));
        const double r1 = sampler->getRandomSample(static_cast<int32_t>(i + 1));
        const double f = (t - choices_[i]) / (choices_[i + 1] - choices_[i]);
        p = r0 * (1 - f) + r1 * f;
    }
    const double a = first_->getSample(sampler, t);
    const double b = second_->getSample(sampler, t);
    return a * p + b * (1 - p);
}

double RandTrajectoryInstance::getRandomSample(int32_t offset) const {
    // One generator for every instance, seeded anew for each draw.
    static JavaLCG generator;
    generator.initialize(seed_, offset);
    // Thirty random bits over 2^30 give a value below 1.
    return generator.next(30) / 1073741824.0;
}

double RandTrajectoryInstance::getSample(const ISampler*, double t) const {
    return parent_->getSample(this, t);
}

}  // namespace kestrel
