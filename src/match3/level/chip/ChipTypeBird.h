#pragma once
// The bird chip kind, awake or sleepy. Made only by ChipRegistry.

#include <cstdint>

#include "match3/level/chip/ChipType.h"

namespace match3 {

class ChipTypeBird : public ChipType {
public:
    static constexpr int32_t STATE_AWAKE = 0;
    static constexpr int32_t STATE_SLEEPY = 1;
    static constexpr int32_t STATE_MAX = 1;

    int32_t state() const { return state_; }
    std::string getName() const override;

protected:
    void storeData(kestrel::IStore& store) const override;

private:
    friend class ChipRegistry;
    explicit ChipTypeBird(int32_t state);
    int32_t state_;
};

}  // namespace match3
