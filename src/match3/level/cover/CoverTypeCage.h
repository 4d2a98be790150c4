#pragma once
// A cage of 2x2 cells with its level (0 to 5); another level fails with the error
// "invalid cage level " and the level.

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class CoverTypeCage : public CoverType {
public:
    // The highest level.
    static constexpr int32_t MaxLevel = 5;

    static const CoverTypeCage& Get(int32_t level);
    int32_t level() const { return level_; }
    int32_t getLayer() const override;
    // 2x2, anchored at the top-left cell.
    void getBounds(PieceBounds& out) const override;

protected:
    // "level".
    void storeData(kestrel::IStore& store) const override;

private:
    explicit CoverTypeCage(int32_t level);
    int32_t level_;
};

}  // namespace match3
