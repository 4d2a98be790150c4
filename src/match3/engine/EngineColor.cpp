/*
 * Ties each slot index to its mask bit and editor colour, and orders slots by the colour they
 * show. For example, slot 2 has mask 4.
 */
#include "match3/engine/EngineColor.h"

#include "match3/level/Color.h"

namespace match3 {

namespace {

const Color* editorColorOf(int32_t index) {
    if (index < Color::COLORS_EXACT_COUNT)
        return &Color::Exact(index);
    return index == EngineColor::SuperIndex ? &Color::Super : nullptr;
}

int32_t visualPosition(const Color* color) {
    static const Color* const Order[] = {&Color::Blue,   &Color::Green,  &Color::Red,
                                         &Color::Yellow, &Color::Purple, &Color::Orange,
                                         &Color::Super};
    for (int32_t i = 0; i < 7; ++i)
        if (Order[i] == color)
            return i;
    return -1;
}

}  // namespace

EngineColor::EngineColor(int32_t index)
    : index(index), colorMask(1 << index), editorColor(editorColorOf(index)) {}

int32_t EngineColor::CompareVisual(const EngineColor* c1, const EngineColor* c2) {
    if (!c1 || !c2)
        return c1 == c2 ? 0 : (c1 ? -1 : 1);
    // Red against purple gives 2 - 4 = -2. A slot that shows no colour has position -1 and sorts
    // before blue, unlike a null slot, which sorts last.
    return visualPosition(c1->visualColor) - visualPosition(c2->visualColor);
}

}  // namespace match3
