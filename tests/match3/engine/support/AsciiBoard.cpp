/*
 * Builds a live engine field from text and prints that field back as text. The constructor starts
 * the engine on a bare level, splits the text into grid rows and directives, and writes both into
 * the level that the instance holds. It then makes the engine cells and chips from the same grid,
 * and takes generators, portals and fall-through cells from the filled level, so the level side
 * has to be complete first. The dump methods read just the live field, so they show its state at
 * the time of the call.
 */
#include "match3/engine/support/AsciiBoard.h"

#include <stdexcept>

#include "match3/engine/EngineConstants.h"
#include "match3/engine/EngineInitializer.h"
#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/KernelFakes.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/chip/NormalChip.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/moves/Reshuffler.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/match/EventHitMatchGroup.h"
#include "match3/engine/match/MatchGroup.h"
#include "match3/engine/support/BareLevel.h"
#include "match3/engine/support/GameConstants.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellType.h"
#include "match3/level/Level.h"
#include "match3/level/Portal.h"
#include "match3/level/Side.h"
#include "match3/level/generator/Generator.h"

namespace match3::testing {

namespace {

class BoardPlate : public Plate {
public:
    // The plate frees itself, so it must be made with new and not touched after dispose.
    void dispose() override { delete this; }
};

struct Pos {
    int32_t row;
    int32_t column;
};

// Turns "2,5" into row 2, column 5. A position left out of a directive arrives as an empty string
// and throws here, and std::stoi throws when a part does not start with a number.
Pos parsePos(const std::string& text) {
    const size_t comma = text.find(',');
    if (comma == std::string::npos)
        throw std::invalid_argument("board: position without a comma: " + text);
    return {std::stoi(text.substr(0, comma)), std::stoi(text.substr(comma + 1))};
}

// "4,0,1" gives 4, 0 and 1, and empty text gives an empty list. An empty item in the middle, as in
// "1,,2", makes std::stoi throw.
std::vector<int32_t> parseList(const std::string& text) {
    std::vector<int32_t> values;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        values.push_back(std::stoi(item));
    return values;
}

// A null cell prints as "gen", because the edges of a generator have no source cell.
std::string pos(const EngineCell* cell) {
    return cell ? std::to_string(cell->row) + "," + std::to_string(cell->column) : "gen";
}

std::string describeEdge(const CellEdge& e) {
    // Either side may be null and then prints as "-", so the line keeps the same number of fields.
    // The portal and gen marks are added at the end only when they apply.
    std::string line = std::string(e.type->id) + " " + pos(e.source) + ">" + pos(e.target) + " " +
                       std::string(e.outSide ? e.outSide->id : "-") + ">" +
                       std::string(e.inSide ? e.inSide->id : "-") + " order " +
                       std::to_string(e.order);
    if (e.portal != CellEdge::PORTAL_NONE)
        line += " portal " + std::to_string(e.portal);
    if (e.generator())
        line += " gen";
    return line;
}

}  // namespace

AsciiBoard::ChipFactory AsciiBoard::RegularChips() {
    return [](Field& field, EngineCell&, int32_t slot) -> Chip* {
        // The grid passes slot -1 for 'x', which must not reach atIndex; it becomes a null colour
        // instead.
        return NormalChip::Make(field)->withColor(slot >= 0 ? field.colorSet().atIndex(slot)
                                                            : nullptr);
    };
}

AsciiBoard::ChipFactory AsciiBoard::FakeChips() {
    return [](Field& field, EngineCell&, int32_t slot) -> Chip* {
        FakeChip* chip = FakeChip::Make();
        chip->setColor(slot >= 0 ? field.colorSet().atIndex(slot) : nullptr);
        return chip;
    };
}

// Callers keep the address of the result (plates, cell directions), so this returns the Side that
// Find gave and not a copy. Throwing on an unknown id spares them a null check.
const Side& AsciiBoard::ParseSide(std::string_view id) {
    const Side* side = Side::Find(id);
    if (!side)
        throw std::invalid_argument("board: unknown side " + std::string(id));
    return *side;
}

AsciiBoard::AsciiBoard(std::string_view text, int32_t seed, ChipFactory chips,
                       const Match3EnginePreset* preset)
    : field(engine.field()) {
    // The listener is declared before the engine in the class, so it is built first and destroyed
    // last, and the engine's pointer to it stays valid throughout.
    engine.setListener(&listener);
    // Small boards often have no move left; they end their turn without a reshuffle.
    engine.field().reshuffler().setMoveEvaluation({}, {});
    engine.setConstants(&gameConstants());
    instance.level = makeBareLevel();
    instance.level->info.limit = 3;
    instance.level->info.colors().reset();
    instance.level->info.colors().setFromCount(6);
    instance.seed = seed;
    // This is the same object the engine is started on. What is written through this reference
    // later is what the portal, fall-through and generator steps read.
    Level& level = *instance.level;
    // The engine starts on the bare level; the board is built onto it below.
    engine.initializeFromLevel(instance, preset ? *preset : EnginePresetRegistry::Ambermoor,
                               nullptr);

    std::vector<std::string> grid;
    std::vector<std::string> directives;
    std::stringstream in{std::string(text)};
    std::string line;
    bool inGrid = true;
    while (std::getline(in, line)) {
        std::string compact;
        // Blanks are dropped for the grid test only. A directive is stored as the original line,
        // since its words are split on blanks later.
        for (char c : line) {
            if (c != ' ' && c != '\t')
                compact.push_back(c);
        }
        // Blank lines before the first row are skipped; the first one after a row ends the grid
        // for good. From then on even a line such as "a b c" is taken as a directive and throws as
        // unknown.
        if (compact.empty()) {
            if (!grid.empty())
                inGrid = false;
            continue;
        }
        if (compact[0] == '/')
            continue;
        // One character outside the grid alphabet makes the line a directive. Every keyword has
        // one, such as the 'g' in gen or the 'i' in dir, so directives may follow the grid without
        // a blank line. A new keyword needs such a letter too.
        const bool directive = compact.find_first_not_of(".#-~abcdefx") != std::string::npos;
        if (directive)
            inGrid = false;
        if (inGrid)
            grid.push_back(compact);
        else
            directives.push_back(line);
    }
    rows = static_cast<int32_t>(grid.size());
    // The widest row sets the column count. Shorter rows are allowed: the loops below stop at each
    // row's own length, so the missing places get no cell, as if filled with '-'.
    for (const std::string& row : grid)
        columns = std::max(columns, static_cast<int32_t>(row.size()));

    // The level side: cell types, borders, corners, portals and generators that the
    // gravity rules read.
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < static_cast<int32_t>(grid[static_cast<size_t>(r)].size()); ++c) {
            const char ch = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
            if (ch == '-')
                continue;
            // Letters, 'x' and '.' all become normal cells here; chips belong to the engine side
            // and are placed further down.
            Cell& cell = level.field.cells.getCell(r, c);
            cell.type = ch == '#'   ? &CellType::Blocked
                        : ch == '~' ? &CellType::Fallthrough
                                    : &CellType::Normal;
        }
    }
    // Plates are not stored in the level, so they wait here until the engine cells exist.
    std::vector<std::pair<Pos, const Side*>> plates;
    Pos frameMin{0, 0};
    // Both corners are inclusive: a grid of 3 rows and 4 columns gets the frame 0,0 to 2,3 unless
    // a frame directive replaces it.
    Pos frameMax{rows - 1, columns - 1};
    for (const std::string& d : directives) {
        std::stringstream words(d);
        std::string word;
        words >> word;
        if (word == "gen") {
            std::string at, side;
            words >> at >> side;
            const Pos p = parsePos(at);
            Generator* g = Generator::Make(p.row, p.column, ParseSide(side));
            while (words >> word) {
                if (word == "edgeonly")
                    g->edgeOnly = true;
                else if (word == "liquidonly")
                    g->liquidOnly = true;
                else if (word.rfind("w=", 0) == 0) {
                    // Defaults go off and all weights go to zero before the list is applied, so a
                    // short list leaves the rest at 0. For example w=0,3 gives weight 3 to exact
                    // colour 1 alone. Values after the sixth are ignored. The list must have no
                    // blanks, as a blank would end the word.
                    g->setUseDefaults(false);
                    g->resetWeightsToZero();
                    const std::vector<int32_t> w = parseList(word.substr(2));
                    for (size_t i = 0; i < w.size() && i < 6; ++i)
                        g->setWeightForColor(Color::Exact(static_cast<int32_t>(i)), w[i]);
                } else {
                    throw std::invalid_argument("board: unknown generator word " + word);
                }
            }
            level.field.generators.add(g);
        } else if (word == "portal") {
            std::string from, fromSide, arrow, to, toSide, type = Portal::TYPE_NORMAL;
            // The arrow is read only to step over it. The type is optional and stays normal when
            // no word follows the second side.
            words >> from >> fromSide >> arrow >> to >> toSide;
            if (words >> word)
                type = word;
            const Pos a = parsePos(from), b = parsePos(to);
            level.field.portals.add(Portal::Make(type, a.row, a.column, b.row, b.column,
                                                 ParseSide(fromSide), ParseSide(toSide)));
        } else if (word == "border") {
            std::string at, side, gravity;
            words >> at >> side >> gravity;
            const Pos p = parsePos(at);
            CellBorder& border = level.field.borders.getBorder(p.row, p.column, ParseSide(side));
            // Only two directions are stored, so left shares the value of up, and right that of
            // down. On a border at the right side of a cell, UP therefore means towards the lower
            // column.
            border.gravity = gravity == "none"                      ? CellBorder::GRAVITY_NONE
                             : gravity == "up" || gravity == "left" ? CellBorder::GRAVITY_UP
                                                                    : CellBorder::GRAVITY_DOWN;
        } else if (word == "corner") {
            std::string at;
            int32_t bits = 0;
            words >> at >> bits;
            const Pos p = parsePos(at);
            // Corners are filed under the cell at their upper left: "corner 1,1" is the point
            // where cells 1,1 and 2,2 touch.
            level.field.corners.getCorner(p.row, p.column, Side::RightBottom).gravity = bits;
        } else if (word == "dir") {
            std::string at, side;
            words >> at >> side;
            const Pos p = parsePos(at);
            level.field.cells.getCell(p.row, p.column).direction = &ParseSide(side);
        } else if (word == "frame") {
            std::string a, b;
            words >> a >> b;
            frameMin = parsePos(a);
            frameMax = parsePos(b);
        } else if (word == "plate") {
            std::string at, side;
            words >> at >> side;
            plates.push_back({parsePos(at), &ParseSide(side)});
        } else {
            throw std::invalid_argument("board: unknown directive " + d);
        }
    }

    // The engine side, as the importer will make it: cells in level order, chips, plates,
    // generator nodes, portal links, fall-through edges, then the graph.
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < static_cast<int32_t>(grid[static_cast<size_t>(r)].size()); ++c) {
            const char ch = grid[static_cast<size_t>(r)][static_cast<size_t>(c)];
            // A '~' exists in the level alone; importFallthrough reads it from there once the
            // engine cells are made.
            if (ch == '-' || ch == '~')
                continue;
            EngineCell* cell = field.makeCell(r, c);
            cell->type = ch == '#' ? &CellType::Blocked : &CellType::Normal;
            if ((ch >= 'a' && ch <= 'f') || ch == 'x') {
                // The slot is the letter's distance from 'a', so 'c' asks for slot 2, and 'x' asks
                // for -1. A factory may return null, which leaves the cell empty.
                if (Chip* chip = chips(field, *cell, ch == 'x' ? -1 : ch - 'a'))
                    cell->putChip(field, chip);
            }
        }
    }
    for (const auto& [p, side] : plates) {
        EngineBorder* border = field.borderSet.makeBorder(p.row, p.column, *side);
        border->putPlate(field, new BoardPlate());
    }
    for (size_t i = 0; i < level.field.generators.count(); ++i)
        engine.initializer().visitGenerator(*level.field.generators.at(i));
    field.importPortals(level.field.portals);
    field.importFallthrough(level.field.cells);
    field.rebuildGravity();
    field.setActiveFrame(frameMin.row, frameMin.column, frameMax.row, frameMax.column);
    // Drops what was recorded during the build, so a test sees only the events it causes itself.
    listener.clear();
}

AsciiBoard::~AsciiBoard() {
    // Must come before the reset, while the groups can still reach their cells.
    releasePendingMatches();
    field.reset();
}

void AsciiBoard::releasePendingMatches() {
    // One group can hold several cells, so the match is looked up afresh at each cell: once a
    // group has let go of its cells, the later ones no longer lead to it. A group with a queued
    // hit is ended through its event, and only one without is disposed directly.
    for (int32_t row = 0; row < rows; ++row)
        for (int32_t column = 0; column < columns; ++column)
            if (EngineCell* c = cell(row, column); c && c->match) {
                if (c->match->hitEvent)
                    c->match->hitEvent->removeFromQueue();
                else
                    c->match->dispose();
            }
}

std::string AsciiBoard::dumpEdges() const {
    std::string out;
    for (EngineCell* cell : field.allCells()) {
        for (CellEdge* e = cell->outgoingFirst; e; e = e->nextOutgoing)
            out += describeEdge(*e) + "\n";
    }
    for (EngineCell* cell : field.allCells()) {
        // Edges with a source were already printed from that cell's outgoing list, so this pass
        // takes only those without one, and no edge appears twice.
        for (CellEdge* e = cell->ingoingFirst; e; e = e->nextIngoing) {
            if (!e->source)
                out += describeEdge(*e) + "\n";
        }
    }
    return out;
}

// The output uses the grid's own characters, with colour index 2 shown as 'c'. It differs from the
// input in that '~' and the missing end of a short row both print as '-', since neither has an
// engine cell.
std::string AsciiBoard::dumpChips() const {
    std::string out;
    for (int32_t r = 0; r < rows; ++r) {
        for (int32_t c = 0; c < columns; ++c) {
            EngineCell* at = cell(r, c);
            if (!at) {
                out += '-';
            } else if (at->type == &CellType::Blocked) {
                out += '#';
            } else if (!at->incomingChip) {
                out += '.';
            } else if (const EngineColor* color = at->incomingChip->getColor()) {
                out += static_cast<char>('a' + color->index);
            } else {
                out += 'x';
            }
        }
        out += '\n';
    }
    return out;
}

}  // namespace match3::testing
