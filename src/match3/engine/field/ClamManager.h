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
    // Moves a planned toggle to the tick when that is later. Until the clams exist the
    // manager only keeps the latest tick asked for.
    void delayToggleUntil(int32_t timestamp) {
        if (timestamp > delayedUntil_)
            delayedUntil_ = timestamp;
    }
    int32_t delayedUntil() const { return delayedUntil_; }
    void reset() { delayedUntil_ = 0; }
    Field& field() const { return field_; }

private:
    Field& field_;
    int32_t delayedUntil_ = 0;
};

}  // namespace match3
