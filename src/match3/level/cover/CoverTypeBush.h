#pragma once
// A bush of 2x2 cells with its level (0 to 4). A level outside that range fails with
// LevelDataError "invalid_bush_level".

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace kestrel {
class IRead;
}

namespace match3 {

class CoverTypeBush : public CoverType {
public:
    // The number of levels (0 to 4).
    static constexpr int32_t MaxLevel = 5;

    static const CoverTypeBush& Get(int32_t level);
    // "level" (default 0).
    static const CoverTypeBush& Read(kestrel::IRead& read);

    int32_t level() const { return level_; }
    int32_t getLayer() const override;
    // 2x2, anchored at the top-left cell.
    void getBounds(PieceBounds& out) const override;

protected:
    // "level".
    void storeData(kestrel::IStore& store) const override;

private:
    explicit CoverTypeBush(int32_t level);
    int32_t level_;
};

}  // namespace match3
