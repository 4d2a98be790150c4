#pragma once
// The choice of a chip picture from one of the field's lists, for values that come from level
// files (colours, levels, types, states). A level past the pictures draws the last one (below
// 0 the first); a colour or type without a picture (a super-coloured bomb, a colourless chip)
// draws the field's fallback picture. Both warn once per view kind and value; no list is read
// past its end.

#include <array>
#include <cstddef>
#include <cstdint>

#include "display/tree/DisplayObject.h"

namespace match3 {

class Color;
class GameField;

// The picture at `index` of `count` pictures, or the fallback (warning once).
kestrel::DisplayObject* ChipPictureAt(const GameField& field, const kestrel::DisplayObjectRef* list,
                                      size_t count, int32_t index, const char* view);
// The picture of a level among `count` pictures: clamped into the list (warning once).
kestrel::DisplayObject* ChipLevelPicture(const GameField& field,
                                         const kestrel::DisplayObjectRef* list, size_t count,
                                         int32_t level, const char* view);
// The picture of a colour in a list by colour position; none draws the fallback.
kestrel::DisplayObject* ChipColorPicture(const GameField& field,
                                         const kestrel::DisplayObjectRef* list, size_t count,
                                         const Color* color, const char* view);

template <size_t N>
kestrel::DisplayObject* ChipPictureAt(const GameField& field,
                                      const std::array<kestrel::DisplayObjectRef, N>& list,
                                      int32_t index, const char* view) {
    return ChipPictureAt(field, list.data(), N, index, view);
}
template <size_t N>
kestrel::DisplayObject* ChipLevelPicture(const GameField& field,
                                         const std::array<kestrel::DisplayObjectRef, N>& list,
                                         int32_t level, const char* view) {
    return ChipLevelPicture(field, list.data(), N, level, view);
}
template <size_t N>
kestrel::DisplayObject* ChipColorPicture(const GameField& field,
                                         const std::array<kestrel::DisplayObjectRef, N>& list,
                                         const Color* color, const char* view) {
    return ChipColorPicture(field, list.data(), N, color, view);
}

}  // namespace match3
