#pragma once
// The balls of a 2x2 ice cream: four slots, slot = column + row * 2 ("color1" top-left to
// "color4" bottom-right), each a colour (colourless: chosen when the level starts) or none
// (no ball). In the file a key holds the colour's id; a slot that is none writes no key.
// Pooled: Make takes a record from the class's free list, dispose empties it and puts it
// back.

#include <array>
#include <cstdint>

#include "match3/level/cover/CoverData.h"

namespace kestrel {
class IRead;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class Color;

class CoverDataIceCream : public CoverData {
public:
    using Colors = std::array<const Color*, 4>;

    // Four colourless balls.
    static CoverDataIceCream* Make();
    static CoverDataIceCream* Make(const Colors& colors);
    // A negative or absent value is no ball; an id that names no colour is no ball too.
    static CoverDataIceCream* Read(kestrel::IRead& read);

    void dispose() override;
    // "icecream".
    std::string_view getID() const override;
    void store(kestrel::IStore& store) const override;
    CoverDataIceCream* clone() const { return Make(colors_); }

    // False when row or column lies outside 0..1 or the slot already holds that colour.
    bool setBall(int32_t row, int32_t column, const Color* color);
    // None outside 0..1 or for an empty slot.
    const Color* getBall(int32_t row, int32_t column) const;
    const Colors& colors() const { return colors_; }

private:
    friend class kestrel::FreeList<CoverDataIceCream>;
    CoverDataIceCream() = default;
    Colors colors_{};
};

}  // namespace match3
