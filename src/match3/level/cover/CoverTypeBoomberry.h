#pragma once
// A boomberry bush of 2x2 cells with its number of active berries (0 to 8). A count
// outside that range fails with LevelDataError "invalid_boomberry_active".

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class CoverTypeBoomberry : public CoverType {
public:
    // The highest number of active berries (of eight).
    static constexpr int32_t MaxLevel = 8;

    static const CoverTypeBoomberry& Get(int32_t numActive);
    int32_t numActive() const { return numActive_; }
    int32_t getLayer() const override;
    // 2x2, anchored at the top-left cell.
    void getBounds(PieceBounds& out) const override;

protected:
    // "active".
    void storeData(kestrel::IStore& store) const override;

private:
    explicit CoverTypeBoomberry(int32_t numActive);
    int32_t numActive_;
};

}  // namespace match3
