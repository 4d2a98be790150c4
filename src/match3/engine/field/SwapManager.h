#pragma once
// Swap and use evaluation and the swap restriction.

namespace match3 {

class Field;

class SwapManager {
public:
    explicit SwapManager(Field& field) : field_(field) {}
    SwapManager(const SwapManager&) = delete;
    SwapManager& operator=(const SwapManager&) = delete;
    // Clears the restriction.
    void reset() {}
    Field& field() const { return field_; }

private:
    Field& field_;
};

}  // namespace match3
