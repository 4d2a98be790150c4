#pragma once
// A one-cell cover kind with a layer only; it stores nothing after its id.

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class CoverTypeSimple : public CoverType {
public:
    CoverTypeSimple(std::string_view id, int32_t layer) : CoverType(id), layer_(layer) {}
    int32_t getLayer() const override { return layer_; }

private:
    int32_t layer_;
};

}  // namespace match3
