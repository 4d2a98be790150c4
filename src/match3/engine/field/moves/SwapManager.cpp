#include "match3/engine/field/moves/SwapManager.h"

#include <cstdlib>
#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/combo/ComboResponder.h"
#include "match3/engine/combo/ComboResponse.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/match/MatchScanner.h"
#include "match3/engine/move/InteractEvaluation.h"
#include "match3/engine/move/MoveFailReason.h"
#include "match3/engine/move/SwapMatchShape.h"
#include "match3/engine/zone/EngineZone.h"
#include "match3/level/CellTag.h"
#include "match3/level/Level.h"
#include "serialize/IRead.h"
#include "serialize/IStore.h"
#include "utils/VectorSort.h"

namespace match3 {

void SwapRestriction::clear() {
    mode = ModeNone;
    allowFlags = AllowAll;
    frame.clear();
}

void SwapRestriction::setFromZone(const EngineZone& zone, int32_t flags) {
    mode = ModeFrame;
    allowFlags = flags;
    frame = zone.frame();
}

void SwapRestriction::setFromTag(const CellTag* cellTag, int32_t flags) {
    mode = ModeTag;
    allowFlags = flags;
    tag = cellTag;
}

inline bool SwapRestriction::allows(int32_t row, int32_t column) const {
    if (mode == ModeFrame)
        return frame.contains(row, column);
    if (mode == ModeTag) {
        const EngineCell* cell = field_.getAnyCell(row, column);
        return cell && cell->hasTag(tag);
    }
    return true;
}

bool SwapRestriction::canSwap(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                              int32_t toColumn) const {
    if (!(allowFlags & AllowSwap))
        return false;
    return allows(fromRow, fromColumn) && allows(toRow, toColumn);
}

bool SwapRestriction::canUse(int32_t row, int32_t column) const {
    if (!(allowFlags & AllowUse))
        return false;
    return allows(row, column);
}

bool SwapRestriction::canBooster(int32_t, int32_t) const {
    return (allowFlags & AllowBooster) != 0;
}

void SwapRestriction::save(kestrel::IStore& store) const {
    if (mode == ModeNone)
        return;
    store.storeObjectBegin("restrictions");
    store.storeInt("mode", mode);
    store.storeInt("allow", allowFlags);
    if (mode == ModeFrame)
        frame.save(store);
    else if (tag)
        store.storeStringID("tag", tag->name);
    store.storeObjectEnd();
}

void SwapRestriction::read(kestrel::IRead& read) {
    clear();
    if (!read.beginReadObject("restrictions"))
        return;
    const int32_t readMode = read.readInt("mode", ModeNone);
    if (readMode < ModeNone || readMode > ModeTag) {
        read.endReadObject();
        throw EngineExternalError(
            "invalid_swap_restriction",
            "Swap restriction mode " + std::to_string(readMode) + " is not 0, 1 or 2");
    }
    mode = readMode;
    allowFlags = read.readInt("allow", AllowAll);
    if (mode == ModeFrame) {
        frame.read(read);
    } else {
        const std::optional<std::string> name = read.readString("tag", std::nullopt);
        const Level* level = field_.engine().level();
        tag = name && level ? level->tags.findByName(*name) : nullptr;
    }
    read.endReadObject();
}

namespace {

// Exchanges the current chips of two cells for its scope, and back however it is left.
class TemporarySwap {
public:
    TemporarySwap(EngineCell& a, EngineCell& b) : a_(a), b_(b) { a_.swapTemporary(b_); }
    ~TemporarySwap() { a_.swapTemporary(b_); }
    TemporarySwap(const TemporarySwap&) = delete;
    TemporarySwap& operator=(const TemporarySwap&) = delete;

private:
    EngineCell& a_;
    EngineCell& b_;
};

// The reason of cellFailReason for the active cell of a position, or none.
const MoveCellFailReason* failReasonOf(Field& field, const EngineCell* cell) {
    if (!cell)
        return &MoveCellFailReason::NoCell;
    if (!cell->canSwap(field))
        return &MoveCellFailReason::Locked;
    return nullptr;
}

}  // namespace

const MoveCellFailReason* SwapManager::cellFailReason(int32_t row, int32_t column) const {
    return failReasonOf(field_, field_.getActiveCell(row, column));
}

void SwapManager::scanShape(EngineCell& cell, InteractEvaluation& evaluation) {
    MatchScanner& scanner = field_.matchScanner();
    MatchScanner::Batch batch(scanner);
    scanner.scanMatchesAround(cell);
    if (!scanner.hasMatch())
        return;
    SwapMatchShape& shape = evaluation.addShape();
    shape.madeBonus = scanner.getBestMatch();
    scanner.getMatchedCells(shape.cells);
    kestrel::VectorSort::Sort(shape.cells, [](const EngineCell* a, const EngineCell* b) {
        return Field::CompareCellsInMatch(a, b);
    });
}

bool SwapManager::matchesThrough(EngineCell& cell) {
    MatchScanner& scanner = field_.matchScanner();
    MatchScanner::Batch batch(scanner);
    scanner.scanMatchesAround(cell);
    return scanner.hasMatch();
}

InteractEvaluation& SwapManager::evaluateSwap(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                                              int32_t toColumn, InteractEvaluation* out,
                                              Matches matches) {
    size_t fromShapes = 0;
    return evaluateSwapInto(fromRow, fromColumn, toRow, toColumn,
                            out ? *out : InteractEvaluation::GetTemp(), fromShapes, matches);
}

InteractEvaluation& SwapManager::evaluateSwapInto(int32_t fromRow, int32_t fromColumn,
                                                  int32_t toRow, int32_t toColumn,
                                                  InteractEvaluation& e, size_t& fromShapes,
                                                  Matches matches) {
    e.initialize().setSwap(fromRow, fromColumn, toRow, toColumn);
    // In 64 bits: positions far apart must not wrap into neighbours.
    const int64_t distance =
        std::llabs(int64_t{fromRow} - toRow) + std::llabs(int64_t{fromColumn} - toColumn);
    if (distance != 1)
        return e.reject(MoveFailReason::NotNear);
    if (!restriction_.canSwap(fromRow, fromColumn, toRow, toColumn))
        return e.reject(MoveFailReason::OutsideRestrictions);
    EngineCell* fromCell = field_.getActiveCell(fromRow, fromColumn);
    EngineCell* toCell = field_.getActiveCell(toRow, toColumn);
    const MoveCellFailReason* reason1 = failReasonOf(field_, fromCell);
    const MoveCellFailReason* reason2 = failReasonOf(field_, toCell);
    if (reason1 || reason2)
        return e.rejectWithCells(MoveFailReason::NotSwappable, reason1, reason2);
    EngineCell& from = *fromCell;
    EngineCell& to = *toCell;
    Chip* fromChip = from.currentChip;
    Chip* toChip = to.currentChip;
    if (!fromChip && !toChip)
        return e.reject(MoveFailReason::NothingToSwap);
    if (field_.hasPlateBetween(fromRow, fromColumn, toRow, toColumn))
        return e.reject(MoveFailReason::PlateBetween);
    if (const ComboResponse* response = field_.comboResponder().getCombo(fromChip, toChip))
        e.setCombo(*response);
    if (fromChip && fromChip->willActivateFromSwap(field_))
        e.setActivates(fromChip);
    if (toChip && toChip->willActivateFromSwap(field_))
        e.setActivates(toChip);
    bool matched = matches == Matches::Known;
    if (matches == Matches::Listed) {
        TemporarySwap exchanged(from, to);
        scanShape(from, e);
        fromShapes = e.shapes.size();
        scanShape(to, e);
        matched = !e.shapes.empty();
    } else if (matched || e.combo || !e.activates.empty()) {
        // The swap is valid whatever the scans find. Every scan batch on one board leaves the
        // scanner alike (its locks taken, no recorded cell, best shape or tint), so an empty
        // one stands for the two.
        MatchScanner::Batch batch(field_.matchScanner());
    } else {
        TemporarySwap exchanged(from, to);
        matched = matchesThrough(from) || matchesThrough(to);
    }
    if (!matched && !e.combo && e.activates.empty())
        return e.reject(MoveFailReason::NoMatch);
    return e.setValid();
}

InteractEvaluation& SwapManager::evaluateSwapBothWays(int32_t fromRow, int32_t fromColumn,
                                                      int32_t toRow, int32_t toColumn,
                                                      InteractEvaluation& out,
                                                      InteractEvaluation& reverse,
                                                      Matches matches) {
    size_t fromShapes = 0;
    evaluateSwapInto(fromRow, fromColumn, toRow, toColumn, out, fromShapes, matches);
    if (!out.valid)
        return out;
    // Every check of a valid swap reads both cells alike, and the match scans run around both
    // cells of the same exchanged board. From the other cell, the combo is asked for with the
    // chips in the other order, and the activating chips and the shapes come in the other
    // order; the rest is the same.
    reverse.initialize().setSwap(toRow, toColumn, fromRow, fromColumn);
    // The combo table answers both orders of two kinds alike, so only a swap with a combo has
    // one from the other cell.
    if (out.combo) {
        Chip* fromChip = field_.getActiveCell(fromRow, fromColumn)->currentChip;
        Chip* toChip = field_.getActiveCell(toRow, toColumn)->currentChip;
        if (const ComboResponse* response = field_.comboResponder().getCombo(toChip, fromChip))
            reverse.setCombo(*response);
    }
    for (auto chip = out.activates.rbegin(); chip != out.activates.rend(); ++chip)
        reverse.setActivates(*chip);
    const auto copyShape = [&reverse](const SwapMatchShape& shape) {
        SwapMatchShape& copy = reverse.addShape();
        copy.madeBonus = shape.madeBonus;
        copy.cells = shape.cells;
    };
    for (size_t i = fromShapes; i < out.shapes.size(); ++i)
        copyShape(*out.shapes[i]);
    for (size_t i = 0; i < fromShapes; ++i)
        copyShape(*out.shapes[i]);
    reverse.setValid();
    return out;
}

bool SwapManager::mayBeValidSwap(EngineCell& from, EngineCell& to) {
    Chip* fromChip = from.currentChip;
    Chip* toChip = to.currentChip;
    if (field_.comboResponder().getCombo(fromChip, toChip))
        return true;
    if ((fromChip && fromChip->willActivateFromSwap(field_)) ||
        (toChip && toChip->willActivateFromSwap(field_)))
        return true;
    TemporarySwap exchanged(from, to);
    const MatchScanner& scanner = field_.matchScanner();
    return scanner.mayMatchAround(from) || scanner.mayMatchAround(to);
}

bool SwapManager::reachesMatchScans(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                                    int32_t toColumn) const {
    const int64_t distance =
        std::llabs(int64_t{fromRow} - toRow) + std::llabs(int64_t{fromColumn} - toColumn);
    if (distance != 1)
        return false;
    const EngineCell* from = field_.getActiveCell(fromRow, fromColumn);
    const EngineCell* to = field_.getActiveCell(toRow, toColumn);
    return from && to && reachesMatchScans(*from, *to);
}

bool SwapManager::reachesMatchScans(const EngineCell& from, const EngineCell& to) const {
    return restriction_.canSwap(from.row, from.column, to.row, to.column) && from.canSwap(field_) &&
           to.canSwap(field_) && (from.currentChip || to.currentChip) &&
           !field_.hasPlateBetween(from.row, from.column, to.row, to.column);
}

InteractEvaluation& SwapManager::evaluateUse(int32_t row, int32_t column, InteractEvaluation* out) {
    InteractEvaluation& e = out ? *out : InteractEvaluation::GetTemp();
    e.initialize().setUse(row, column);
    if (!restriction_.canUse(row, column))
        return e.reject(MoveFailReason::OutsideRestrictions);
    if (const MoveCellFailReason* reason = cellFailReason(row, column))
        return e.rejectWithCells(MoveFailReason::NotSwappable, reason, nullptr);
    Chip* chip = field_.getActiveCell(row, column)->currentChip;
    if (!chip)
        return e.reject(MoveFailReason::NothingToSwap);
    if (!chip->willActivateFromSwap(field_))
        return e.reject(MoveFailReason::NoMatch);
    return e.setActivates(chip).setValid();
}

bool SwapManager::evaluateSwapValidity(int32_t fromRow, int32_t fromColumn, int32_t toRow,
                                       int32_t toColumn) {
    // Only the answer is wanted, so the cheapest sure refusal comes first: every failing check
    // refuses alike, and two cells without a chip, or a position without an active cell, fail
    // one of them whatever the others say.
    EngineCell* from = field_.getActiveCell(fromRow, fromColumn);
    EngineCell* to = field_.getActiveCell(toRow, toColumn);
    if (!from || !to || (!from->currentChip && !to->currentChip))
        return false;
    // An evaluation that stops before its match scans refuses the swap; one that gets to them
    // refuses it when the quick check does, and its scans then leave the scanner as an empty
    // batch does.
    if (!reachesMatchScans(fromRow, fromColumn, toRow, toColumn))
        return false;
    if (!mayBeValidSwap(*from, *to)) {
        MatchScanner::Batch batch(field_.matchScanner());
        return false;
    }
    return evaluateSwap(fromRow, fromColumn, toRow, toColumn, nullptr, Matches::Detected).valid;
}

bool SwapManager::evaluateUseValidity(int32_t row, int32_t column) {
    // As for swaps: a tap of a position without an active cell or without a chip fails.
    const EngineCell* cell = field_.getActiveCell(row, column);
    if (!cell || !cell->currentChip)
        return false;
    return evaluateUse(row, column).valid;
}

}  // namespace match3
