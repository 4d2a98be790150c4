/*
 * Keeps nested colour multipliers and turns them into the 32-bit vertex colour. push and append
 * both clamp their input and go through pushPacked, which stores the doubles with their packed
 * form; append first scales by the top, so numeric products stay in 0..1. Reads take the top, and
 * the raising calls check for an empty stack before touching it.
 */
#include "display/render/ColorStack.h"

#include <cmath>

#include "error/KestrelError.h"

namespace kestrel {

namespace {

// NaN fails both comparisons and comes through unchanged; Byte turns it into 0.
double Clamp(double v) {
    return v < 0 ? 0 : v > 1 ? 1 : v;
}

// The NaN test must come first, as converting NaN to an integer is undefined. The mask wraps, it
// does not saturate: 256 would give 0.
uint32_t Byte(double v) {
    if (std::isnan(v))
        return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(std::trunc(v))) & 0xFF;
}

[[noreturn]] void Empty(const char* operation) {
    throw KestrelError("render_stack", "$(op) on an empty colour stack",
                       std::make_shared<Record>(Record{{"op", operation}}));
}

}  // namespace

ColorStack& ColorStack::Instance() {
    static ColorStack stack;
    return stack;
}

void ColorStack::pushPacked(double red, double green, double blue, double alpha, double blend) {
    elements_.push_back({red, green, blue, alpha, blend, Pack(red, green, blue, alpha, blend)});
}

void ColorStack::push(double red, double green, double blue, double alpha, double blend) {
    pushPacked(Clamp(red), Clamp(green), Clamp(blue), Clamp(alpha), Clamp(blend));
}

void ColorStack::append(double red, double green, double blue, double alpha, double blend) {
    if (elements_.empty())
        Empty("append");
    const ColorStackElement below = elements_.back();
    pushPacked(below.red * Clamp(red), below.green * Clamp(green), below.blue * Clamp(blue),
               below.alpha * Clamp(alpha), below.blend * Clamp(blend));
}

void ColorStack::pop() {
    if (elements_.empty())
        Empty("pop");
    elements_.pop_back();
}

const ColorStackElement& ColorStack::top() const {
    if (elements_.empty())
        Empty("top");
    return elements_.back();
}

// Example: red 1, green 0.5, blue 0, alpha 0.5 and blend 1 give the bytes 127, 63, 0 and 127,
// packed as 0x7F003F7F.
uint32_t ColorStack::Pack(double red, double green, double blue, double alpha, double blend) {
    return Byte(red * alpha * 255) | Byte(green * alpha * 255) << 8 |
           Byte(blue * alpha * 255) << 16 | Byte(alpha * blend * 255) << 24;
}

uint32_t ColorStack::concatenatedColor() const {
    return top().packed;
}

uint32_t ColorStack::multipliedBy(double red, double green, double blue, double alpha,
                                  double blend) const {
    const ColorStackElement& t = top();
    return Pack(t.red * Clamp(red), t.green * Clamp(green), t.blue * Clamp(blue),
                t.alpha * Clamp(alpha), t.blend * Clamp(blend));
}

}  // namespace kestrel
