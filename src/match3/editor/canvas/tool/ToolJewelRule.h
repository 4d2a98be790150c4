#pragma once
// How a click changes a jewel box of count n and colour c with a tool of colour t: Ctrl takes
// a jewel away (above 0); otherwise a box of another colour holding jewels is recoloured to
// t, keeping its count, and one of t (or an empty one) gains a jewel up to the maximum. The
// count after the click, or -1 when the box stays as it is.

#include <cstdint>

namespace match3 {

class Color;

class ToolJewelRule {
public:
    static int32_t NextCount(int32_t count, const Color& boxColor, const Color& toolColor,
                             int32_t maxCount, bool ctrl) {
        if (ctrl)
            return count > 0 ? count - 1 : -1;
        if (count > 0 && &boxColor != &toolColor)
            return count;
        return count < maxCount ? count + 1 : -1;
    }
};

}  // namespace match3
