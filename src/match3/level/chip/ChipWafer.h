#pragma once
// The wafer chip kind of one level (0 to 4). Made only by ChipRegistry.

#include <cstdint>

#include "match3/level/chip/ChipType.h"

namespace match3 {

class ChipWafer : public ChipType {
public:
    int32_t level() const { return level_; }
    std::string getName() const override;

protected:
    void storeData(kestrel::IStore& store) const override;

private:
    friend class ChipRegistry;
    explicit ChipWafer(int32_t level);
    int32_t level_;
};

}  // namespace match3
