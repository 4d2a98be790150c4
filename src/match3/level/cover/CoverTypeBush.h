#pragma once
// A bush of 2x2 cells with its level (0 to 4). A level outside that range fails with
// LevelDataError "invalid_bush_level".

#include <cstdint>
#include <string_view>

#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTypeLevelled.h"

namespace kestrel {
class IRead;
}

namespace match3 {

class CoverTypeBush final : public CoverTypeLevelled<CoverTypeBush> {
public:
    // The number of levels (0 to 4).
    static constexpr int32_t MaxLevel = 5;

    // "level" (default 0).
    static const CoverTypeBush& Read(kestrel::IRead& read);

private:
    friend CoverTypeLevelled<CoverTypeBush>;
    static constexpr std::string_view ID = ID_BUSH;
    static constexpr int32_t Layer = CoverLayer::Bush;
    // MaxLevel counts the levels of a bush.
    static constexpr int32_t LevelCount = MaxLevel;
    [[noreturn]] static void InvalidLevel(int32_t level);

    explicit CoverTypeBush(int32_t level) : CoverTypeLevelled(level) {}
};

}  // namespace match3
