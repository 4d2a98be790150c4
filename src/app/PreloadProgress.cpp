/*
 * Maps the loaded byte counts to a bar scale without keeping state.
 */
#include "app/PreloadProgress.h"

#include <cmath>
#include <numbers>

namespace kestrel {

std::optional<double> PreloadProgress::Fill(double contentBytes, double ownBytes,
                                            bool desktopRuntime) {
    if (desktopRuntime)
        return std::nullopt;
    const double share = (contentBytes + ownBytes) / ExpectedBytes;
    // Half the expected bytes give 0.25 × 10 = 2.5, so the fill is about 0.758.
    return std::atan(share * share * Factor) * 2 / std::numbers::pi;
}

}  // namespace kestrel
