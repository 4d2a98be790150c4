#pragma once
// The quadratic ease-in-out the camera's window resize follows.

namespace match3 {

class Lerp {
public:
    // 0 for t <= 0, 1 for t >= 1; 2t² below 0.5, 1 - 2(1 - t)² from there.
    static double qinqout(double t) {
        if (t <= 0)
            return 0;
        if (t >= 1)
            return 1;
        if (t < 0.5)
            return 2 * t * t;
        const double u = 1 - t;
        return 1 - 2 * u * u;
    }
};

}  // namespace match3
