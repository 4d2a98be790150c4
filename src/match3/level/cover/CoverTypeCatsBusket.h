#pragma once
// The one-cell cats basket. Its cat colours are in the template's CoverDataCatsBusket record;
// the one kind is CoverRegistry::CatsBusket().

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class CoverTypeCatsBusket : public CoverType {
public:
    static constexpr int32_t NumCats = 4;

    int32_t getLayer() const override;

private:
    friend class CoverRegistry;
    CoverTypeCatsBusket() : CoverType(ID_CATSBUSKET) {}
};

}  // namespace match3
