#pragma once
// A cage of 2x2 cells with its level (0 to 5); another level fails with the error
// "invalid cage level " and the level.

#include <cstdint>
#include <string_view>

#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeLevelled.h"

namespace match3 {

class CoverTypeCage final : public CoverTypeLevelled<CoverTypeCage> {
public:
    // The highest level.
    static constexpr int32_t MaxLevel = 5;

private:
    friend CoverTypeLevelled<CoverTypeCage>;
    static constexpr std::string_view ID = ID_CAGE;
    static constexpr int32_t Layer = CoverLayer::Cage;
    static constexpr int32_t LevelCount = MaxLevel + 1;
    [[noreturn]] static void InvalidLevel(int32_t level);

    explicit CoverTypeCage(int32_t level) : CoverTypeLevelled(level) {}
};

}  // namespace match3
