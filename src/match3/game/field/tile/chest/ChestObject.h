#pragma once
// The field object of a chest: it shows its picture and plays what the presenter runs on it
// (the coins it sends go to banks, tile/chest/BankObject.h). Pooled.

#include <cstdint>
#include <string>

#include "match3/game/field/chip/CellLayerObject.h"

namespace kestrel {
template <class T>
class FreeList;
}

namespace match3 {

class CoverChest;

class ChestObject final : public CellLayerObject {
public:
    static ChestObject* Make(CoverChest& cover);

    CoverChest* cover() const { return cover_; }
    void dispose() override;

    std::string className() const override { return "match3::ChestObject"; }

private:
    friend class kestrel::FreeList<ChestObject>;
    ChestObject() = default;
    ~ChestObject() override = default;

    CoverChest* cover_ = nullptr;
};

}  // namespace match3
