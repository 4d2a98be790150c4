#pragma once
// A blooplet cover of 2x2 cells with its number of blooplets (0 to 4). A level outside
// that range fails with LevelDataError "invalid_blooplet_level".

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class CoverTypeBlooplet : public CoverType {
public:
    // The highest level (the number of blooplets).
    static constexpr int32_t MaxLevel = 4;

    static const CoverTypeBlooplet& Get(int32_t level);
    int32_t level() const { return level_; }
    int32_t getLayer() const override;
    // 2x2, anchored at the top-left cell.
    void getBounds(PieceBounds& out) const override;

protected:
    // "level".
    void storeData(kestrel::IStore& store) const override;

private:
    explicit CoverTypeBlooplet(int32_t level);
    int32_t level_;
};

}  // namespace match3
