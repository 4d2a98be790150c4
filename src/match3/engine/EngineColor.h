#pragma once
// One colour slot of the engine (index 0 .. 7: the six exact colours, super, none). Rules,
// masks, snapshots and pieces use the slot; the level colour the player sees in it is its
// visual colour, which a seeded shuffle may permute per play.

#include <cstdint>

namespace match3 {

class Color;

class EngineColor {
public:
    static constexpr int32_t Count = 8;
    static constexpr int32_t SuperIndex = 6;
    static constexpr int32_t NoneIndex = 7;
    static constexpr int32_t AllMask = (1 << Count) - 1;

    // 0 when both are none, 1 when only c1 is, -1 when only c2 is; otherwise the difference of
    // the visual colours' positions in the order blue, green, red, yellow, purple, orange,
    // super (-1 for a colour outside it). Sorts none last.
    static int32_t CompareVisual(const EngineColor* c1, const EngineColor* c2);

    EngineColor(const EngineColor&) = delete;
    EngineColor& operator=(const EngineColor&) = delete;

    const int32_t index;
    const int32_t colorMask;
    // The level colour the slot stands for in level data: the exact colour with id index + 1,
    // super for slot 6, none for slot 7.
    const Color* const editorColor;
    // The level colour shown for the slot, or none.
    const Color* visualColor = nullptr;

private:
    friend class ColorSet;
    explicit EngineColor(int32_t index);
};

}  // namespace match3
