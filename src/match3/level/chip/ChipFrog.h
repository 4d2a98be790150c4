#pragma once
// The frog chip kind of one colour, trait and level.

#include <cstdint>

#include "match3/level/chip/ChipType.h"

namespace match3 {

class Color;

class ChipFrog : public ChipType {
public:
    static constexpr int32_t TRAIT_NORMAL = 0;
    static constexpr int32_t TRAIT_MAX = 0;
    // The number of levels (0 to 4).
    static constexpr int32_t MaxLevels = 5;

    // The interned kind. A trait outside 0 to TRAIT_MAX fails with LevelDataError
    // "invalid_frog_trait", a level outside 0 to 4 with "invalid_frog_level".
    static const ChipFrog& Get(const Color& color, int32_t trait, int32_t level);

    const Color& color() const { return *color_; }
    int32_t trait() const { return trait_; }
    int32_t level() const { return level_; }
    // "Frog(" + colour name + ", " + level + ", " + trait + ")".
    std::string getName() const override;

protected:
    // "color", "level", then "trait" only when not 0.
    void storeData(kestrel::IStore& store) const override;

private:
    ChipFrog(const Color& color, int32_t trait, int32_t level);
    const Color* color_;
    int32_t trait_;
    int32_t level_;
};

}  // namespace match3
