#pragma once
// Toggles the clams; keeps at most one pending toggle.

#include <cstdint>

namespace match3 {

class Field;

class ClamManager {
public:
    explicit ClamManager(Field& field) : field_(field) {}
    ClamManager(const ClamManager&) = delete;
    ClamManager& operator=(const ClamManager&) = delete;
    void initializeTurn(int32_t) {}
    void initializeTurnPreSwap(int32_t) {}
    void toggle() {}
    void reset() {}
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
