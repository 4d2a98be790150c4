#pragma once
// A one-cell cover kind with a layer and a level: one instance per id and level.

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class CoverTypeBlocker : public CoverType {
public:
    CoverTypeBlocker(std::string_view id, int32_t layer, int32_t level)
        : CoverType(id), layer_(layer), level_(level) {}
    int32_t getLayer() const override { return layer_; }
    int32_t level() const { return level_; }

protected:
    // "level".
    void storeData(kestrel::IStore& store) const override;

private:
    int32_t layer_;
    int32_t level_;
};

}  // namespace match3
