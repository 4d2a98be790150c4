#pragma once
// A duck pond of 2x2 cells with its number of ducks (0 to 8). A level outside that range
// fails with LevelDataError "invalid_ducks_level".

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class CoverTypeDucks : public CoverType {
public:
    // The highest level (the number of ducks).
    static constexpr int32_t MaxLevel = 8;

    static const CoverTypeDucks& Get(int32_t level);
    int32_t level() const { return level_; }
    int32_t getLayer() const override;
    // 2x2, anchored at the top-left cell.
    void getBounds(PieceBounds& out) const override;

protected:
    // "level".
    void storeData(kestrel::IStore& store) const override;

private:
    explicit CoverTypeDucks(int32_t level);
    int32_t level_;
};

}  // namespace match3
