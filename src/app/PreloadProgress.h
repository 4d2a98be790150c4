#pragma once
// The preloader's progress bar: the fill grows with the bytes of the application file and of
// the content loaded at start-up, towards 1 without reaching it. With x = ((content + own) /
// ExpectedBytes)² × Factor, the fill is atan(x) × 2 / π (0.9365 at exactly ExpectedBytes).
// The desktop runtime shows no bar.

#include <optional>

namespace kestrel {

struct PreloadProgress {
    static constexpr double ExpectedBytes = 18147508;
    static constexpr double Factor = 10;

    // The fill's horizontal scale, or none where no bar is shown.
    static std::optional<double> Fill(double contentBytes, double ownBytes, bool desktopRuntime);
};

}  // namespace kestrel
