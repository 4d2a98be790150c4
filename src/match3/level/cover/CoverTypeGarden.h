#pragma once
// A garden cell of one garden colour number (0 to 3, not a Color), with or without its
// flower.

#include <cstdint>

#include "match3/level/cover/CoverType.h"

namespace match3 {

class CoverTypeGarden : public CoverType {
public:
    static constexpr int32_t NumColors = 4;

    // A colour outside 0..3 fails with LevelDataError "invalid_garden_color".
    static const CoverTypeGarden& Get(int32_t color, bool flower);

    int32_t color() const { return color_; }
    bool flower() const { return flower_; }
    int32_t getLayer() const override;

protected:
    // "color", then "flower".
    void storeData(kestrel::IStore& store) const override;

private:
    CoverTypeGarden(int32_t color, bool flower);
    int32_t color_;
    bool flower_;
};

}  // namespace match3
