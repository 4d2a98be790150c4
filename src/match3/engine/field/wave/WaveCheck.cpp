/*
 * Looks through a wave's cells, borders, fossils and padlocks and raises an error for the first
 * thing the engine could not place, before the board is touched. Run and CheckPieces share one
 * pass and differ in the at-rest test and in who ends up with the padlocks. Refusals that come
 * from LevelImporter or EnginePadlock pass through one wrapper that puts the wave's name in front,
 * while the errors raised here carry it already.
 */
#include "match3/engine/field/wave/WaveCheck.h"

#include <memory>
#include <string>

#include "error/KestrelError.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/import/LevelImporter.h"
#include "match3/engine/field/padlock/EnginePadlock.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellMutator.h"
#include "match3/level/Color.h"
#include "match3/level/ICellBorderVisitor.h"
#include "match3/level/Wave.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverDataDrill.h"
#include "match3/level/cover/CoverDataIceCream.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/subchip/SubchipType.h"
#include "match3/level/tile/TileTemplate.h"

namespace match3 {

namespace {

std::string at(int32_t row, int32_t column) {
    return "row " + std::to_string(row) + ", column " + std::to_string(column);
}

// A chip is put into the cell only when nothing falls into, out of or through it.
bool isAtRest(const EngineCell& cell) {
    // An empty cell at rest has both pointers null, a filled one has both on the same chip; a chip
    // falling in shows up as a difference between the two.
    return cell.incomingChip == cell.currentChip && !cell.outgoingChip() &&
           !(cell.currentChip && cell.currentChip->isBetweenCells());
}

// The data a cover's import needs and would otherwise stop at halfway through the wave.
void checkCoverData(Field& field, const Wave& wave, int32_t row, int32_t column,
                    const CoverTemplate& cover) {
    if (!cover.type)
        return;
    const std::string& id = cover.type->id();
    // dynamic_cast of a null pointer gives null, so a drill without data and one with data of
    // another kind are both refused here.
    if (id == CoverType::ID_DRILL && !dynamic_cast<const CoverDataDrill*>(cover.data)) {
        throw EngineExternalError("missing_drill_data", "Wave '" + wave.name + "': the drill at " +
                                                            at(row, column) +
                                                            " has no count and priority");
    }
    if (id != CoverType::ID_ICECREAM)
        return;
    // A colourless ball takes a colour rolled for its cell, which must exist.
    const auto* data = dynamic_cast<const CoverDataIceCream*>(cover.data);
    // The balls fill a two by two block that starts at the cover's cell: for row 3, column 4 these
    // are rows 3 and 4, columns 4 and 5. Without ice cream data all four balls count as
    // colourless.
    for (int32_t r = 0; r <= 1; ++r) {
        for (int32_t c = 0; c <= 1; ++c) {
            const Color* ball = data ? data->getBall(r, c) : &Color::Colorless;
            if (ball == &Color::Colorless && !field.getAnyCell(row + r, column + c)) {
                throw EngineExternalError("icecream_ball_without_cell",
                                          "Wave '" + wave.name + "': the ice cream at " +
                                              at(row, column) + " has a ball at " +
                                              at(row + r, column + c) + ", which has no cell");
            }
        }
    }
}

// Runs one of the importer's checks, whose errors name the place but not the wave: such an
// error is raised again with the wave's name in front.
template <typename Check>
void inWave(const Wave& wave, Check check) {
    try {
        check();
    } catch (const EngineExternalError& e) {
        // The code is kept, so callers that tell errors apart by it see no difference.
        throw EngineExternalError(e.code(), "Wave '" + wave.name + "': " + e.why());
    } catch (const kestrel::KestrelError& e) {
        // The name travels as a parameter beside the ones the error already had, and the message
        // only holds its placeholder.
        kestrel::KestrelError named(e.code(), "Wave '$(wave)': " + e.why(), e.params());
        throw named.withParam("wave", kestrel::Value(wave.name));
    }
}

void checkCell(Field& field, const Wave& wave, int32_t row, int32_t column, Cell& cell,
               bool atRest) {
    EngineCell* board = field.getAnyCell(row, column);
    if (!board)
        return;
    // Every chip kind is checked, even over a chip that stays: an earlier cover of the wave
    // may clear the cell before the chip is placed.
    inWave(wave, [&] { LevelImporter::Instance().checkChip(field, cell.chip(), *board); });
    // Mirrors the test in WaveGenerator::replaceChipFromTemplate: a chip that may not be replaced
    // stays where it is, so its movement is no obstacle.
    const bool replacesChip = cell.chip() && cell.chip()->type() &&
                              (!board->currentChip || board->currentChip->canBeReplacedByWave());
    // MakeFishy counts as well, because it can put a new chip into a cell whose chip is not a
    // mundane one.
    if (atRest && (replacesChip || cell.mutator == &CellMutator::MakeFishy) && !isAtRest(*board)) {
        throw EngineExternalError("wave_cell_not_at_rest",
                                  "Wave '" + wave.name + "' puts a chip at " + at(row, column) +
                                      ", where a chip is still moving");
    }
    for (const CoverTemplate* cover = cell.covers.top; cover; cover = cover->next)
        checkCoverData(field, wave, row, column, *cover);
}

void checkFossil(Field& field, const Wave& wave, const FossilTemplate& fossil) {
    // An anchor at the end of the integer range wraps its box around: it lies on no cell.
    if (fossil.minRow() > fossil.maxRow() || fossil.minColumn() > fossil.maxColumn()) {
        // With its ends reversed the box would give the loops below nothing to visit, and the
        // fossil would pass unchecked.
        throw EngineExternalError("invalid_fossil_placement",
                                  "Wave '" + wave.name + "': the fossil at " +
                                      at(fossil.cellRow, fossil.cellColumn) +
                                      " lies outside the board");
    }
    for (int32_t r = fossil.minRow(); r <= fossil.maxRow(); ++r) {
        for (int32_t c = fossil.minColumn(); c <= fossil.maxColumn(); ++c) {
            if (!field.getAnyCell(r, c)) {
                throw EngineExternalError("invalid_fossil_placement",
                                          "Wave '" + wave.name + "': the fossil at " +
                                              at(fossil.cellRow, fossil.cellColumn) +
                                              " lies over " + at(r, c) + ", which has no cell");
            }
        }
    }
}

void check(Field& field, Wave& wave, bool atRest, std::vector<EnginePadlock*>& padlocks) {
    // Padlocks come last because they are the part that makes objects for the caller: an error in
    // cells, borders or fossils then leaves no padlock to free.
    wave.cells.visit([&](int32_t row, int32_t column, Cell& cell) {
        checkCell(field, wave, row, column, cell, atRest);
    });
    struct Borders : ICellBorderVisitor {
        Borders(Field& field, const Wave& wave) : field(field), wave(wave) {}
        void visitBorder(int32_t row, int32_t column, const Side& side,
                         CellBorder& border) override {
            // A plate on a border the board does not have is passed over, like a cell that does
            // not exist.
            if (border.plate() && field.getAnyBorder(row, column, side))
                inWave(wave, [&] { LevelImporter::Instance().checkPlate(border.plate()); });
        }
        Field& field;
        const Wave& wave;
    } borders(field, wave);
    wave.borders.iterate(borders);
    for (const FossilTemplate* fossil : wave.fossils.list)
        checkFossil(field, wave, *fossil);
    // Entries before first belong to the caller. If two were there and the second new padlock
    // fails, only entry 2 is deleted and the list shrinks back to two.
    const size_t first = padlocks.size();
    try {
        for (const Padlock* padlock : wave.padlocks.padlocks)
            inWave(wave, [&] { padlocks.push_back(EnginePadlock::FromLevel(*padlock)); });
    } catch (...) {
        for (size_t i = first; i < padlocks.size(); ++i)
            delete padlocks[i];
        padlocks.resize(first);
        throw;
    }
}

}  // namespace

void WaveCheck::Run(Field& field, Wave& wave, std::vector<EnginePadlock*>& padlocks) {
    check(field, wave, true, padlocks);
}

void WaveCheck::CheckPieces(Field& field, Wave& wave) {
    std::vector<EnginePadlock*> padlocks;
    // If this throws, the padlocks made so far are already deleted, so the loop below is needed
    // only on success.
    check(field, wave, false, padlocks);
    for (EnginePadlock* padlock : padlocks)
        delete padlock;
}

}  // namespace match3
