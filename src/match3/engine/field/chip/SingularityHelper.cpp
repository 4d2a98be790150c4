/*
 * Fills a shared index with a random permutation and grows the shared timings on demand; neither
 * vector shrinks here.
 */
#include "match3/engine/field/chip/SingularityHelper.h"

#include "match3/engine/EngineRNG.h"

namespace match3 {

SingularityHelper SingularityHelper::Instance;

void SingularityHelper::sort(EngineRNG& rng, const std::vector<Chip*>&, int32_t n,
                             const EngineCell*, const EngineCell*) {
    if (n <= 0)
        return;
    const auto count = static_cast<size_t>(n);
    if (index.size() < count)
        index.resize(count);
    // Restarting from the identity makes the order depend on the draws alone, not on the previous
    // shuffle.
    for (size_t i = 0; i < count; ++i)
        index[i] = static_cast<int32_t>(i);
    rng.shuffle(index.data(), n);
}

void SingularityHelper::reserveTimings(int32_t n) {
    if (n > 0 && timings.size() < static_cast<size_t>(n))
        timings.resize(static_cast<size_t>(n));
}

}  // namespace match3
