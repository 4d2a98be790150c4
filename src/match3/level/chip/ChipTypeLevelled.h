#pragma once
// The shape shared by the chip kinds interned by level (food, wafer, egg): the level, a name
// with the level in brackets ("egg(2)") and the stored "level". ChipRegistry makes the kinds
// and checks the level's range.

#include <cstdint>
#include <string>
#include <string_view>

#include "match3/level/chip/ChipType.h"

namespace match3 {

class ChipTypeLevelled : public ChipType {
public:
    int32_t level() const { return level_; }
    std::string getName() const override;

protected:
    ChipTypeLevelled(std::string_view id, int32_t level) : ChipType(id), level_(level) {}
    void storeData(kestrel::IStore& store) const override;

private:
    int32_t level_;
};

}  // namespace match3
