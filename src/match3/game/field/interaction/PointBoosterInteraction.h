#pragma once
// The modes of the boosters that hit one cell. The cell under the finger is highlighted while
// the engine would take the booster there; the release tries the booster on the last
// highlighted cell (not on the release point), so a finger that slid off the board or onto a
// refused cell applies nothing and the booster stays selected. A booster the field makes is
// spent once with the screen, and the router hears that a move was made.

#include <cstdint>

#include "match3/game/field/interaction/CellHighlight.h"
#include "match3/game/field/interaction/FieldInteractionMode.h"

namespace match3 {

class EngineCell;
class Field;
class IFieldMoves;

class PointBoosterInteraction : public FieldInteractionMode {
public:
    PointBoosterInteraction(GameFieldInteraction& parent, const char* booster)
        : FieldInteractionMode(parent), booster_(booster) {}

    void deactivate() override;
    bool onTouchBegin(double x, double y) override;
    void onTouchEnd(double x, double y) override;
    void onTouchCancel() override;
    void onTouchMove(double x, double y) override;

    // The booster id the screen spends.
    const char* booster() const { return booster_; }
    // The cell the booster would hit, or null.
    EngineCell* highlightedCell() const { return highlightedCell_; }
    const CellHighlight& highlight() const { return highlight_; }

protected:
    // Whether the engine takes the booster on the cell.
    virtual bool canApply(const Field& field, int32_t row, int32_t column) const = 0;
    virtual bool tryApply(IFieldMoves& moves, int32_t row, int32_t column) = 0;

private:
    // Moves the highlight to the cell under the point, or removes it.
    void follow(double x, double y);
    void setHighlight(EngineCell* cell);

    const char* booster_;
    EngineCell* highlightedCell_ = nullptr;
    CellHighlight highlight_;
};

class HammerInteraction final : public PointBoosterInteraction {
public:
    static constexpr const char* Id = "hammer";
    explicit HammerInteraction(GameFieldInteraction& parent)
        : PointBoosterInteraction(parent, Id) {}

private:
    bool canApply(const Field& field, int32_t row, int32_t column) const override;
    bool tryApply(IFieldMoves& moves, int32_t row, int32_t column) override;
};

class CrossInteraction final : public PointBoosterInteraction {
public:
    static constexpr const char* Id = "cross";
    explicit CrossInteraction(GameFieldInteraction& parent) : PointBoosterInteraction(parent, Id) {}

private:
    bool canApply(const Field& field, int32_t row, int32_t column) const override;
    bool tryApply(IFieldMoves& moves, int32_t row, int32_t column) override;
};

class MalletInteraction final : public PointBoosterInteraction {
public:
    static constexpr const char* Id = "mallet";
    explicit MalletInteraction(GameFieldInteraction& parent)
        : PointBoosterInteraction(parent, Id) {}

private:
    bool canApply(const Field& field, int32_t row, int32_t column) const override;
    bool tryApply(IFieldMoves& moves, int32_t row, int32_t column) override;
};

class WandInteraction final : public PointBoosterInteraction {
public:
    static constexpr const char* Id = "wand";
    explicit WandInteraction(GameFieldInteraction& parent) : PointBoosterInteraction(parent, Id) {}

private:
    bool canApply(const Field& field, int32_t row, int32_t column) const override;
    bool tryApply(IFieldMoves& moves, int32_t row, int32_t column) override;
};

class FrogLineInteraction final : public PointBoosterInteraction {
public:
    static constexpr const char* Id = "frog_line";
    explicit FrogLineInteraction(GameFieldInteraction& parent)
        : PointBoosterInteraction(parent, Id) {}

private:
    bool canApply(const Field& field, int32_t row, int32_t column) const override;
    bool tryApply(IFieldMoves& moves, int32_t row, int32_t column) override;
};

}  // namespace match3
