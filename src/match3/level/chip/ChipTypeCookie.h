#pragma once
// The cookie chip kind of one level (0 to 2).

#include <cstdint>

#include "match3/level/chip/ChipType.h"

namespace match3 {

class ChipTypeCookie : public ChipType {
public:
    // The number of levels (0 to 2), not the highest level.
    static constexpr int32_t MaxLevel = 3;

    // LevelDataError "invalid_cookie_level" outside 0 to 2.
    static const ChipTypeCookie& Get(int32_t level);

    int32_t level() const { return level_; }
    // id + "(" + level + ")".
    std::string getName() const override;

protected:
    // "level".
    void storeData(kestrel::IStore& store) const override;

private:
    explicit ChipTypeCookie(int32_t level);
    int32_t level_;
};

}  // namespace match3
