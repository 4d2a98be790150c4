/*
 * Sets up a canvas field over a default-made level, the structure and cell primitives that edit
 * it, and a recorder that turns their callbacks into short text lines. A test writes a text board
 * into the level's or a wave's cells, runs a primitive or a tool on the field, and then compares
 * the redrawn board or the taken lines with literals. Both primitives share one field and one
 * recorder, so their reports land in a single list in call order. Boards go straight into the cell
 * set, so laying one out adds no lines.
 */
#pragma once
// A canvas field over a level with its editing primitives, whose reports are written down as
// lines. Like the widget, the recorder drops a wave cell or wave border left with nothing
// worth saving, so a primitive that used a reported cell afterwards would show. ASCII boards
// put cells with snakes, sausages and dogs on the level or a wave and draw them back.

#include <string>
#include <string_view>
#include <vector>

#include "PlainCanvasOwner.h"
#include "match3/editor/canvas/CanvasField.h"
#include "match3/editor/canvas/ICanvasFieldReports.h"
#include "match3/editor/canvas/primitives/CanvasCellPrimitives.h"
#include "match3/editor/canvas/primitives/CanvasStructurePrimitives.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellType.h"
#include "match3/level/Color.h"
#include "match3/level/CoverRegistry.h"
#include "match3/level/Direction.h"
#include "match3/level/Level.h"
#include "match3/level/Portal.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/chip/ChipColored.h"
#include "match3/level/chip/ChipMundaneRegistry.h"
#include "match3/level/chip/ChipRegistry.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverLayer.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverTemplateSet.h"
#include "match3/level/cover/CoverTypeBlocker.h"
#include "match3/level/cover/CoverTypeSausage.h"
#include "match3/level/cover/CoverTypeSimple.h"
#include "match3/level/cover/CoverTypeSnake.h"
#include "match3/level/generator/Generator.h"

namespace testing_support {

class RecordingReports : public match3::ICanvasFieldReports {
public:
    // Row comes first, as in the boards: row 2, column 5 gives "2,5".
    static std::string At(int32_t row, int32_t column) {
        return std::to_string(row) + "," + std::to_string(column);
    }
    void onCellModified(int32_t row, int32_t column, match3::Cell* cell,
                        match3::Wave* wave) override {
        // The suffix tells a wave edit from a level edit: row 2, column 5 gives "cell 2,5 wave"
        // with a wave and "cell 2,5" without. The line is written whether or not the cell is
        // dropped below.
        lines.push_back("cell " + At(row, column) + (wave ? " wave" : ""));
        // A null cell has nothing to ask or remove. After the removal the caller's cell pointer
        // must not be used again, so a primitive has to finish with the cell before it reports.
        if (wave && cell && !cell->shouldSaveWaveCell())
            wave->cells.removeCell(row, column);
    }
    void onFieldCellModified(int32_t row, int32_t column, match3::Cell* cell) override {
        // A null cell marks a removal, which adds " gone" to the line.
        lines.push_back("field " + At(row, column) + (cell ? "" : " gone"));
    }
    void onBorderModified(int32_t row, int32_t column, const match3::Side& side,
                          match3::CellBorder* border, match3::Wave* wave) override {
        // Unlike the cell report, this one reads the border without a null check, so callers must
        // pass a border. Gravity is part of the text, which lets a test see the value at the
        // moment of the report: "g1" stands for a gravity of 1.
        lines.push_back("border " + At(row, column) + " " + std::string(side.id) + " g" +
                        std::to_string(border->gravity) + (wave ? " wave" : ""));
        // The border is dropped only after its gravity has been read into the line above. A level
        // border, reported with a null wave, is kept even if it holds nothing.
        if (wave && !border->shouldSaveWaveBorder())
            wave->borders.removeBorder(row, column, side);
    }
    void onCornerModified(int32_t row, int32_t column, const match3::Side& side) override {
        lines.push_back("corner " + At(row, column) + " " + std::string(side.id));
    }
    void onLiquidModified(int32_t row, int32_t column, match3::LiquidCell* liquid) override {
        lines.push_back("liquid " + At(row, column) + (liquid ? "" : " gone"));
    }
    void onPortalModified(match3::Portal& portal) override {
        lines.push_back("portal " + portal.type);
    }
    void onFossilModified() override { lines.push_back("fossil"); }
    void onGeneratorAdded(match3::Generator& g) override {
        lines.push_back("generator.add " + At(g.row(), g.column()) + " " +
                        std::string(g.side().id));
    }
    void onGeneratorRemoved(match3::Generator& g) override {
        lines.push_back("generator.remove " + At(g.row(), g.column()) + " " +
                        std::string(g.side().id));
    }
    void onGeneratorsModified() override { lines.push_back("generators"); }
    void onZoneModified(match3::Zone&) override { lines.push_back("zone"); }
    void onPadlockCellsEdited(match3::Padlock&, int32_t row, int32_t column) override {
        lines.push_back("padlock " + At(row, column));
    }
    void onActivePadlockChanged(match3::Padlock* padlock) override {
        lines.push_back(padlock ? "padlock.active" : "padlock.active none");
    }
    // The edit requests are only noted and change no data, so a test sees that an editor was asked
    // for and at which cell.
    void editGenerator(match3::Generator& g) override {
        lines.push_back("edit generator " + At(g.row(), g.column()));
    }
    void editCellWeight(match3::CellColorWeight*, int32_t row, int32_t column, match3::Cell&,
                        match3::Wave*) override {
        lines.push_back("edit weights " + At(row, column));
    }
    void editChipSnailData(match3::ChipDataContainer&, int32_t row, int32_t column, match3::Cell&,
                           match3::Wave*) override {
        lines.push_back("edit snail " + At(row, column));
    }

    // The lines so far, forgotten.
    std::vector<std::string> take() {
        // Swapping with an empty vector hands over the lines and leaves the recorder empty, so a
        // second call returns only what was reported since the first.
        std::vector<std::string> out;
        out.swap(lines);
        return out;
    }

    std::vector<std::string> lines;
};

struct PrimitivesRig {
    // The body runs after all members are built, so the field, reports and primitives exist before
    // the level is handed over. Boards put later change that same level in place.
    PrimitivesRig() { field->reload(&level, false); }

    // Board characters: '.' a normal cell; 'T', 'B', 'H' a tail, body or head of a snake
    // running to the right (lower case: running down); '>', '<', 'v', '^' a sausage of that
    // side; 'D' a dog; a blank no cell. Row 0 is the first text.
    void put(match3::CellSet& cells, const std::vector<std::string>& rows, bool withType) {
        // Rows may differ in length, since each is read to its own end. Cells already in the set
        // are not cleared: a blank skips its position, and a second board adds to the first.
        for (size_t r = 0; r < rows.size(); ++r) {
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const char ch = rows[r][c];
                if (ch == ' ')
                    continue;
                match3::Cell& cell =
                    cells.getCell(static_cast<int32_t>(r), static_cast<int32_t>(c));
                // Passing false leaves the cell's type as it was, for sets such as a wave's where
                // only the covers matter.
                if (withType)
                    cell.type = &match3::CellType::Normal;
                // Null means no cover to put. That holds for '.', and for characters that only the
                // drawing uses, such as 'o' and 'r', which therefore do not put chips.
                const match3::CoverType* cover = coverOf(ch);
                if (cover)
                    cell.covers.put(match3::CoverTemplate::Make(*cover));
            }
        }
    }
    static const match3::CoverType* coverOf(char ch) {
        using match3::CoverRegistry;
        using match3::Side;
        const std::string_view snakes = "TBHtbh";
        // The position in the string encodes both facts: the remainder by 3 is the piece, and the
        // half is the direction. For 'b' the position is 4, so the piece is 1, a body, and the
        // direction is vertical; 'H' is at 2, a horizontal head. Reordering the string would break
        // this.
        if (const size_t i = snakes.find(ch); i != std::string_view::npos)
            return &CoverRegistry::Snake(
                static_cast<int32_t>(i % 3), false, false,
                i < 3 ? match3::Direction::Horizontal : match3::Direction::Vertical, 0);
        switch (ch) {
            case '>':
                return &CoverRegistry::Sausage(Side::Right);
            case '<':
                return &CoverRegistry::Sausage(Side::Left);
            case 'v':
                return &CoverRegistry::Sausage(Side::Bottom);
            case '^':
                return &CoverRegistry::Sausage(Side::Top);
            case 'D':
                return &CoverRegistry::Dog();
            default:
                return nullptr;
        }
    }
    void board(const std::vector<std::string>& rows) { put(level.field.cells, rows, true); }

    // The cells of rows 0.. and columns 0.. of the set in board characters; a cell without
    // covers is 'o' with a colourless normal chip, 'r' with a red one, '.' otherwise.
    static std::vector<std::string> draw(const match3::CellSet& cells, int32_t rows,
                                         int32_t columns) {
        using match3::CoverLayer;
        std::vector<std::string> out;
        for (int32_t r = 0; r < rows; ++r) {
            std::string line;
            for (int32_t c = 0; c < columns; ++c) {
                // The lookup does not create cells, so drawing leaves the set as it was, and a
                // missing cell shows as a blank.
                const match3::Cell* cell = cells.findCell(r, c);
                line += cell ? symbol(*cell) : ' ';
            }
            // Trailing blanks are cut so that expected rows need no padding. A row without cells
            // becomes an empty string but still counts, so the result has as many entries as rows
            // were asked for.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            out.push_back(line);
        }
        return out;
    }
    // The first match wins, in the order snake, sausage, dog, other cover, chip. A cell with both
    // a snake and a dog is drawn as the snake only, and a chip under a cover is not seen.
    static char symbol(const match3::Cell& cell) {
        using match3::CoverLayer;
        if (const match3::CoverTemplate* s = cell.covers.find(CoverLayer::Snake)) {
            // The cast relies on the snake layer holding nothing but snake types; the same goes
            // for the sausage layers below.
            const auto& snake = static_cast<const match3::CoverTypeSnake&>(*s->type);
            const char* letters =
                &snake.direction() == &match3::Direction::Horizontal ? "TBH" : "tbh";
            return letters[snake.type()];
        }
        for (int32_t layer : {CoverLayer::SausageHorizontal, CoverLayer::SausageVertical})
            if (const match3::CoverTemplate* s = cell.covers.find(layer)) {
                const match3::Side& side =
                    static_cast<const match3::CoverTypeSausage&>(*s->type).side();
                // Sides 0, 2 and 4 are told apart by index and anything else is drawn as '^', so
                // index 4 gives '<'.
                return side.index == 0 ? '>' : side.index == 2 ? 'v' : side.index == 4 ? '<' : '^';
            }
        if (cell.covers.find(CoverLayer::SausageDog))
            return 'D';
        // A cover with no board letter shows as '?', so an unexpected one makes a comparison fail
        // instead of passing for a plain cell.
        if (cell.covers.hasAny())
            return '?';
        if (const match3::ChipTemplate* chip = cell.chip()) {
            // Chip types are matched by address too. A chip that is neither the colourless nor the
            // red normal one ends as '*', which keeps it apart from '.', a cell without a chip.
            if (chip->type() == &match3::ChipRegistry::Regulars().Normal(match3::Color::Colorless))
                return 'o';
            if (chip->type() == &match3::ChipRegistry::Regulars().Normal(match3::Color::Red))
                return 'r';
            return '*';
        }
        return '.';
    }

    PlainCanvasOwner owner;
    match3::CanvasResources resources;
    match3::Level level;
    // Members are built in the order they are declared. The field takes the owner and resources,
    // and the primitives below take the field and reports, so moving a member above one it uses
    // would hand it an object not yet built.
    kestrel::DisplayRef<match3::CanvasField> field =
        kestrel::DisplayObject::Make<match3::CanvasField>(owner, resources);
    RecordingReports reports;
    match3::CanvasStructurePrimitives structure{*field, reports};
    match3::CanvasCellPrimitives cells{*field, reports, structure};
};

}  // namespace testing_support
