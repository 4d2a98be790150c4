#pragma once
// A bookshelf of 2x2 cells with its level (0 to 10), closed or open. Another level fails
// with the error "invalid bookshelf level " and the level.

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class CoverTypeBookshelf : public CoverType {
public:
    // The highest level.
    static constexpr int32_t MaxLevel = 10;

    static const CoverTypeBookshelf& Get(int32_t level, bool closed);

    int32_t level() const { return level_; }
    bool closed() const { return closed_; }
    int32_t getLayer() const override;
    // 2x2, anchored at the top-left cell.
    void getBounds(PieceBounds& out) const override;

protected:
    // "level", then "closed".
    void storeData(kestrel::IStore& store) const override;

private:
    CoverTypeBookshelf(int32_t level, bool closed);
    int32_t level_;
    bool closed_;
};

}  // namespace match3
