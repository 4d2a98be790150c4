#pragma once
// The colour, alpha and blend multiplier stack of the renderers, and the packed vertex colour.
// The packed colour is premultiplied: R, G and B are the channels times alpha, A is alpha
// times blend (blend 0 draws additively under one, one-minus-source-alpha), each times 255
// truncated toward zero (alpha 0.5 packs as 127) and masked to a byte, as R | G << 8 |
// B << 16 | A << 24. A channel that is not a number packs as 0.
//
// Elements live in one array whose room stays between frames, so pushing allocates nothing
// once the stack has reached its depth. Each element keeps its packed colour, made when it is
// pushed: a frame draws more polygons than it pushes colours.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kestrel {

struct ColorStackElement {
    double red = 1, green = 1, blue = 1, alpha = 1, blend = 1;
    uint32_t packed = 0xFFFFFFFF;
};

class ColorStack {
public:
    // The one stack of the process, shared by every renderer.
    static ColorStack& Instance();

    // Clamped to 0..1, not multiplied.
    void push(double red, double green, double blue, double alpha, double blend);
    // Clamped, then multiplied with the top; raises on an empty stack.
    void append(double red, double green, double blue, double alpha, double blend);
    // Raises on an empty stack.
    void pop();
    void clear() { elements_.clear(); }
    size_t depth() const { return elements_.size(); }
    bool empty() const { return elements_.empty(); }
    // Raises on an empty stack.
    const ColorStackElement& top() const;

    uint32_t concatenatedColor() const;
    // The top multiplied with the clamped values, packed; nothing pushed.
    uint32_t multipliedBy(double red, double green, double blue, double alpha, double blend) const;

    static uint32_t Pack(double red, double green, double blue, double alpha, double blend);

private:
    void pushPacked(double red, double green, double blue, double alpha, double blend);

    std::vector<ColorStackElement> elements_;
};

}  // namespace kestrel
