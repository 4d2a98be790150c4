#pragma once
// The cats of a cats basket: up to four slots, one per quarter (0 top-left, 1 top-right,
// 2 bottom-left, 3 bottom-right), each an exact colour, colourless (chosen when the level
// starts) or none (no cat). In the file "color1" to "color4" hold the colour's exact index,
// or -1 for colourless; a slot that is none writes no key. Pooled: Make takes a record from
// the class's free list, dispose empties it and puts it back.

#include <cstdint>
#include <vector>

#include "match3/level/cover/CoverData.h"

namespace kestrel {
class IRead;
template <class T>
class FreeList;
}  // namespace kestrel

namespace match3 {

class Color;

class CoverDataCatsBusket : public CoverData {
public:
    static constexpr size_t NumSlots = 4;

    // Without colours the record's list is empty; with them it copies the first four. A cat
    // is an exact colour or colourless (the file has no number for another colour): any
    // other colour fails with LevelDataError "invalid_cat_color" and makes no record.
    static CoverDataCatsBusket* Make();
    static CoverDataCatsBusket* Make(const std::vector<const Color*>& colors);
    // A cat index of 6 or more fails with LevelDataError "invalid_color_index".
    static CoverDataCatsBusket* Read(kestrel::IRead& read);

    void dispose() override;
    // "catsbusket".
    std::string_view getID() const override;
    void store(kestrel::IStore& store) const override;
    CoverDataCatsBusket* clone() const { return Make(colors_); }

    const std::vector<const Color*>& colors() const { return colors_; }

private:
    friend class kestrel::FreeList<CoverDataCatsBusket>;
    CoverDataCatsBusket() = default;
    std::vector<const Color*> colors_;
};

}  // namespace match3
