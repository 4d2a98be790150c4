#pragma once
// A mundane chip kind, regular or fishy. The omni kind is a plain ChipMundane.

#include "match3/level/chip/ChipType.h"

namespace match3 {

class ChipMundane : public ChipType {
public:
    ChipMundane(std::string_view id, bool fishy) : ChipType(id), fishy_(fishy) {}
    bool fishy() const { return fishy_; }

protected:
    // "fishy" (true) only when set.
    void storeData(kestrel::IStore& store) const override;

private:
    bool fishy_;
};

}  // namespace match3
