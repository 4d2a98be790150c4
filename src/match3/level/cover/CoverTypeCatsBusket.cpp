/*
 * Answers the cover layer on which the cats basket lies.
 */
#include "match3/level/cover/CoverTypeCatsBusket.h"

#include "match3/level/cover/CoverLayer.h"

namespace match3 {

int32_t CoverTypeCatsBusket::getLayer() const {
    return CoverLayer::CatsBusket;
}

}  // namespace match3
