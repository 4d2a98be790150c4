#pragma once
// Hue, saturation and value to a packed 0xRRGGBB colour, for views that spread a set of
// things over distinct colours (the editor's zones).

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kestrel {

class HSV {
public:
    // Hue in degrees (360 and above wrap to 0), saturation and value from 0 to 1; each
    // channel is clamped to 0..1 and truncated to a byte.
    static uint32_t ToRGB(double h, double s, double v) {
        double red = v, green = v, blue = v;
        if (s > 0) {
            double hue = h >= 360 ? 0 : h;
            hue /= 60;
            // Truncated as a real, so a hue beyond any sector falls to the last case without
            // an overflowing conversion.
            const double whole = std::trunc(hue);
            const int sector = whole >= 0 && whole <= 4 ? static_cast<int>(whole) : 5;
            const double f = hue - whole;
            const double p = v * (1 - s);
            const double q = v * (1 - s * f);
            const double t = v * (1 - s * (1 - f));
            switch (sector) {
                case 0:
                    red = v, green = t, blue = p;
                    break;
                case 1:
                    red = q, green = v, blue = p;
                    break;
                case 2:
                    red = p, green = v, blue = t;
                    break;
                case 3:
                    red = p, green = q, blue = v;
                    break;
                case 4:
                    red = t, green = p, blue = v;
                    break;
                default:
                    red = v, green = p, blue = q;
                    break;
            }
        }
        return Byte(red) << 16 | Byte(green) << 8 | Byte(blue);
    }

private:
    static uint32_t Byte(double channel) {
        // A NaN channel counts as 0, so no conversion is out of range.
        const double clamped = channel > 0 ? std::min(channel, 1.0) : 0.0;
        return static_cast<uint32_t>(clamped * 255) & 255;
    }
};

}  // namespace kestrel
