#pragma once
// A mundane chip kind, regular or fishy. The omni kind is a plain ChipMundane.

#include "match3/level/chip/ChipType.h"

namespace match3 {

class ChipColored;

class ChipMundane : public ChipType {
public:
    ChipMundane(std::string_view id, bool fishy) : ChipType(id), fishy_(fishy) {}
    bool fishy() const { return fishy_; }
    // This kind as a coloured one, or none: the import asks it of every chip it makes.
    virtual const ChipColored* asColored() const { return nullptr; }

protected:
    // "fishy" (true) only when set.
    void storeData(kestrel::IStore& store) const override;

private:
    bool fishy_;
};

}  // namespace match3
