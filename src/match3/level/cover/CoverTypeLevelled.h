#pragma once
// The shape shared by the 2x2 cover kinds interned by level and anchored at their top-left
// cell: the blooplet, the bush, the cage and the ducks. Kind is the concrete kind, which
// names its id as ID, its layer as Layer, its number of levels as LevelCount, and as
// InvalidLevel how a level outside 0 to LevelCount - 1 fails, since each kind raises its own
// error.

#include <array>
#include <cstddef>
#include <cstdint>

#include "match3/level/PieceBounds.h"
#include "match3/level/cover/CoverType.h"
#include "serialize/IStore.h"

namespace match3 {

template <class Kind>
class CoverTypeLevelled : public CoverType {
public:
    static const Kind& Get(int32_t level) {
        if (level < 0 || level >= Kind::LevelCount)
            Kind::InvalidLevel(level);
        static auto* table = new std::array<const Kind*, Kind::LevelCount>();
        const Kind*& slot = (*table)[static_cast<size_t>(level)];
        if (!slot)
            slot = new Kind(level);
        return *slot;
    }

    int32_t level() const { return level_; }
    int32_t getLayer() const override { return Kind::Layer; }
    // 2x2, anchored at the top-left cell.
    void getBounds(PieceBounds& out) const override {
        out.left = 0;
        out.top = 0;
        out.right = 1;
        out.bottom = 1;
    }

protected:
    explicit CoverTypeLevelled(int32_t level) : CoverType(Kind::ID), level_(level) {}
    // "level".
    void storeData(kestrel::IStore& store) const override { store.storeInt("level", level_); }

private:
    int32_t level_;
};

}  // namespace match3
