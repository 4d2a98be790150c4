#pragma once
// Toggles the jewel box colours; keeps at most one pending toggle.

#include <cstdint>

namespace match3 {

class Field;

class JewelManager {
public:
    explicit JewelManager(Field& field) : field_(field) {}
    JewelManager(const JewelManager&) = delete;
    JewelManager& operator=(const JewelManager&) = delete;
    void initialzeTurn(int32_t) {}
    void initializeTurnPreSwap(int32_t) {}
    void toggle() {}
    void reset() {}
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
