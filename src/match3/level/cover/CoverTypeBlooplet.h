#pragma once
// A blooplet cover of 2x2 cells with its number of blooplets (0 to 4). A level outside
// that range fails with LevelDataError "invalid_blooplet_level".

#include <cstdint>
#include <string_view>

#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeLevelled.h"

namespace match3 {

class CoverTypeBlooplet final : public CoverTypeLevelled<CoverTypeBlooplet> {
public:
    // The highest level (the number of blooplets).
    static constexpr int32_t MaxLevel = 4;

private:
    friend CoverTypeLevelled<CoverTypeBlooplet>;
    static constexpr std::string_view ID = ID_BLOOPLET;
    static constexpr int32_t Layer = CoverLayer::Blooplet;
    static constexpr int32_t LevelCount = MaxLevel + 1;
    [[noreturn]] static void InvalidLevel(int32_t level);

    explicit CoverTypeBlooplet(int32_t level) : CoverTypeLevelled(level) {}
};

}  // namespace match3
