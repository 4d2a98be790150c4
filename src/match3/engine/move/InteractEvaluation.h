#pragma once
// The record of one evaluated swap or tap: whether it may be taken and, if so, what it would
// do (the combo it triggers, the chips it fires, the match shapes it makes), or why it was
// refused. The field's swap manager fills it; holders reuse their record, and every
// evaluation starts by giving the previous shapes back to their free list.

#include <cstdint>
#include <vector>

namespace match3 {

class Bonus;
class Chip;
class ChipKind;
class Combo;
class ComboResponse;
class MoveCellFailReason;
class MoveFailReason;
class SwapMatchShape;

class InteractEvaluation {
public:
    static constexpr int32_t TypeSwap = 0;
    static constexpr int32_t TypeUse = 1;

    // The common temporary record; valid until the next evaluation that uses it.
    static InteractEvaluation& GetTemp();

    InteractEvaluation() = default;
    InteractEvaluation(const InteractEvaluation&) = delete;
    InteractEvaluation& operator=(const InteractEvaluation&) = delete;
    ~InteractEvaluation() { reset(); }

    InteractEvaluation& initialize() {
        reset();
        return *this;
    }
    // Not valid, no reasons, no combo, shapes given back, no activated chips; the type and
    // the coordinates stay.
    void reset();
    InteractEvaluation& setSwap(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                                int32_t toColumn);
    InteractEvaluation& setUse(int32_t row, int32_t column);
    // The cell reasons keep what they had.
    InteractEvaluation& reject(const MoveFailReason& reason);
    InteractEvaluation& rejectWithCells(const MoveFailReason& reason,
                                        const MoveCellFailReason* cell1,
                                        const MoveCellFailReason* cell2);
    InteractEvaluation& setValid();
    InteractEvaluation& setCombo(const ComboResponse& response);
    InteractEvaluation& setActivates(Chip* chip);
    // A fresh shape appended to the list, for the caller to fill.
    SwapMatchShape& addShape();

    // What the move uses, makes and advances: evaluations record none of it.
    const ChipKind* getBestUse() const { return nullptr; }
    const Bonus* getBestMake() const { return nullptr; }
    int32_t getGoals() const { return 0; }

    bool valid = false;
    int32_t type = TypeSwap;
    int32_t fromRow = 0;
    int32_t fromCol = 0;
    int32_t toRow = 0;
    int32_t toCol = 0;
    const MoveFailReason* reason = nullptr;
    const MoveCellFailReason* reasonCell1 = nullptr;
    const MoveCellFailReason* reasonCell2 = nullptr;
    const Combo* combo = nullptr;
    bool comboReverse = false;
    // Owned; given back by reset.
    std::vector<SwapMatchShape*> shapes;
    // References to live chips, meaningful until the board changes.
    std::vector<Chip*> activates;
};

}  // namespace match3
