#pragma once
// A duck pond of 2x2 cells with its number of ducks (0 to 8). A level outside that range
// fails with LevelDataError "invalid_ducks_level".

#include <cstdint>
#include <string_view>

#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeLevelled.h"

namespace match3 {

class CoverTypeDucks final : public CoverTypeLevelled<CoverTypeDucks> {
public:
    // The highest level (the number of ducks).
    static constexpr int32_t MaxLevel = 8;

private:
    friend CoverTypeLevelled<CoverTypeDucks>;
    static constexpr std::string_view ID = ID_DUCKS;
    static constexpr int32_t Layer = CoverLayer::Ducks;
    static constexpr int32_t LevelCount = MaxLevel + 1;
    [[noreturn]] static void InvalidLevel(int32_t level);

    explicit CoverTypeDucks(int32_t level) : CoverTypeLevelled(level) {}
};

}  // namespace match3
