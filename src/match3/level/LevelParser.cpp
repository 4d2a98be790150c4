/*
 * Fills a Level from a keyed tree, with both public entry points funnelling into readTree, which
 * fixes the order of the sections. The order carries meaning: cells name colour weights and tags
 * by number, so those tables are read before the field and the waves. Optional sections are
 * skipped when absent, while a missing info or field, or a wave without cells, ends the read with
 * an exception. Positions are checked before they are used to fetch or make an element. State
 * shared between the methods is the current level, the colour-weight table and the error prefix,
 * which readTree resets at its start.
 */
#include "match3/level/LevelParser.h"

#include <optional>
#include <utility>

#include "match3/level/BorderSet.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellMutator.h"
#include "match3/level/CellReadScope.h"
#include "match3/level/CellSet.h"
#include "match3/level/CellTag.h"
#include "match3/level/CellType.h"
#include "match3/level/CornerSet.h"
#include "match3/level/GravityHintMode.h"
#include "match3/level/Level.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/LiquidCellSet.h"
#include "match3/level/Portal.h"
#include "match3/level/PortalSet.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/fossil/FossilSet.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/GeneratorSet.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "match3/level/padlock/PadlockSet.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/tile/TileTemplate.h"
#include "serialize/IRead.h"
#include "serialize/ReadBinaryArchive.h"
#include "serialize/ReadObject.h"

namespace match3 {

namespace {

using kestrel::IRead;

// Runs `element` once per element of the list `tag` of the current record; false when the
// list is absent.
template <class Element>
bool eachElement(IRead& read, std::string_view tag, Element&& element) {
    // A false result means nothing was opened, so no end call is due. An empty list still gives
    // true, which lets callers tell it from an absent one.
    if (!read.beginReadList(tag))
        return false;
    while (read.beginReadListElement()) {
        // A `return` inside the callback leaves just this element, so the end call below still
        // runs and the walk goes on. A throw skips the end calls and leaves the reader inside the
        // list.
        element();
        read.endReadListElement();
    }
    read.endReadList();
    return true;
}

// Runs `body` inside the object `tag` of the current record; false when it is absent.
template <class Body>
bool inObject(IRead& read, std::string_view tag, Body&& body) {
    if (!read.beginReadObject(tag))
        return false;
    // The body must leave the reader at the level where it found it, since the end call closes
    // whatever object is open then.
    body();
    read.endReadObject();
    return true;
}

// The default is nullopt rather than "", so callers can treat a missing key and an empty string
// differently.
std::optional<std::string> readText(IRead& read, std::string_view tag) {
    return read.readString(tag, std::nullopt);
}

std::string position(int32_t row, int32_t column) {
    return "(" + std::to_string(row) + "," + std::to_string(column) + ")";
}

// Both limits are inclusive: 16383 and -16383 pass, 16384 fails. Comparing against the two ends
// avoids negating the value, which would overflow for the smallest int32_t.
bool inBounds(int32_t value) {
    return value >= -LevelParser::MAX_COORDINATE && value <= LevelParser::MAX_COORDINATE;
}

}  // namespace

// The colour-weight references outlive readTree, so those of the last read are still held here.
LevelParser::~LevelParser() {
    releaseColorWeights();
}

void LevelParser::readSource(Level& level, kestrel::ReadObject& read) {
    readTree(level, read);
}

void LevelParser::readArchive(Level& level, kestrel::ReadBinaryArchive& read) {
    readTree(level, read);
}

void LevelParser::readTree(Level& level, IRead& read) {
    level_ = &level;
    // Reopens the gate for conversion messages, so each read on a reused parser can log its own
    // first one.
    begin();
    releaseColorWeights();
    // A read that threw inside a wave left its prefix behind, because the clear in readWaves was
    // skipped; without this, errors in the next level's field would name that wave.
    scope_.clear();
    level.reset();
    // Clears level_ on every way out, exceptions included, so the parser keeps no pointer to a
    // level after the read. It holds a reference to the member itself, not a copy of the pointer.
    struct Forget {
        Level*& level;
        ~Forget() { level = nullptr; }
    } forget{level_};

    // An absent tag yields nullopt, which compares unequal to any text, so this one test covers
    // both a missing and a wrong format. The level has already been reset by now, so a rejected
    // file leaves it empty of its earlier content.
    if (readText(read, "format") != FORMAT)
        throw LevelParseError("invalid_format", "invalid or missing 'format' tag");
    // A missing version reads as 0 and is refused like any other mismatch; only an exact match
    // goes on.
    const int32_t version = read.readInt("version", 0);
    if (version != VERSION)
        throw LevelParseError("invalid_version",
                              "not supported version: " + std::to_string(version));
    if (!inObject(read, "info", [&] { readInfo(read, level.info); }))
        throw LevelParseError("missing_info", "missing 'info' tag");
    // Must come before the field and the waves: readCellContent ignores a weight index that the
    // table does not hold, so a later call would silently drop the weights.
    readColorWeights(read);
    // A file without a script reads as one with an empty script object, so that its first
    // write already holds what every later write holds.
    if (!inObject(read, "script", [&] { readScript(read, level.script); }))
        level.script.main = std::string();
    // Must come before any cell is read, because cells look their tags up in level_->tags.
    readTags(read);
    if (!inObject(read, "field", [&] { readField(read, level.field); }))
        throw LevelParseError("missing_field", "missing 'field' tag");
    readWaves(read);
    readZones(read);
    readSpecialGenerators(read);
}

void LevelParser::readInfo(IRead& read, LevelInfo& info) {
    // An explicit colour set wins; the plain count is consulted only when the object is absent.
    if (!inObject(read, "colorset", [&] { info.colors().read(read); }))
        info.colors().setFromCount(read.readInt("colors", 0));

    // The text key takes precedence over the boolean one. An unknown text falls back to Auto
    // instead of failing, and the boolean is not consulted in that case.
    if (const auto hint = readText(read, "hintgravitymode")) {
        const GravityHintMode* mode = GravityHintMode::Find(*hint);
        info.hintGravity = mode ? mode : &GravityHintMode::Auto;
    } else {
        info.hintGravity = read.readBoolean("hintgravity", false) ? &GravityHintMode::Always
                                                                  : &GravityHintMode::Auto;
    }

    // An empty string counts as absent, so excludedSeeds is not set to "".
    auto excluded = readText(read, "excludedseeds");
    if (excluded && !excluded->empty())
        info.excludedSeeds = std::move(excluded);
    info.limit = read.readInt("limit", 0);
    info.prelevelDelay = read.readInt("prelevel_delay", 0);

    // The retired trophy mode is mapped to Fishes before the lookup. A missing and an unknown mode
    // both end as null and throw below, where the message shows 'null' for the missing one.
    const auto mode = readText(read, "mode");
    if (mode == LevelMode::Trophy.id) {
        info.mode = &LevelMode::Fishes;
        warning("Obsolete level mode: $(mode), corrected to Fishes",
                kestrel::Record{{"mode", kestrel::Value(*mode)}});
    } else {
        info.mode = mode ? LevelMode::Find(*mode) : nullptr;
    }
    if (!info.mode)
        throw LevelParseError("invalid_game_mode",
                              "invalid game mode '" + mode.value_or("null") + "'");

    eachElement(read, "restricted_boosters", [&] {
        auto booster = readText(read, "booster");
        if (booster && !booster->empty())
            info.restrictedBoosters().push_back(std::move(*booster));
    });
    eachElement(read, "tasks", [&] {
        const auto id = readText(read, "type");
        const LevelTaskType* type = id ? LevelTaskType::Find(*id) : nullptr;
        // An unknown or missing type drops this task alone; the return leaves the callback, and
        // the remaining tasks are still read.
        if (!type) {
            warning("Invalid task type $(type)",
                    kestrel::Record{{"type", id ? kestrel::Value(*id) : kestrel::Value(nullptr)}});
            return;
        }
        info.tasks().push_back(LevelTask::Make(*type, read.readInt("count", 0)));
    });
    info.auto_valves = read.readBoolean("auto_valves", false);
    info.bubbles_override = read.readBoolean("bubbles_override", false);
}

void LevelParser::readColorWeights(IRead& read) {
    eachElement(read, "color-weights", [&] {
        CellColorWeight* weight = CellColorWeight::Read(read);
        // Takes the reference that releaseColorWeights later gives back, one per entry. The
        // entry's place in the list is the number by which cells refer to it.
        weight->addRef();
        colorWeights_.push_back(weight);
    });
}

void LevelParser::readScript(IRead& read, LevelScript& script) {
    // The older form holds a single source text. It becomes one local chunk named "main", and the
    // return means that "main" and "chunks" keys are not looked at when "src" has text; an empty
    // "src" falls through to them.
    const auto source = readText(read, "src");
    if (source && !source->empty()) {
        warning("Old script format found");
        script.main = "main";
        ScriptChunk* chunk = ScriptChunk::Make(ScriptChunk::TYPE_LOCAL, "main");
        script.addChunk(chunk);
        chunk->copySource(*source);
        return;
    }
    script.main = read.readString("main", std::string()).value_or(std::string());
    eachElement(read, "chunks", [&] {
        const int32_t type = read.readInt("type", ScriptChunk::TYPE_LOCAL);
        ScriptChunk* chunk = ScriptChunk::Make(type, readText(read, "name"));
        // The chunk is handed to the script before its content is read, so it already has an owner
        // if that read throws.
        script.addChunk(chunk);
        read.readData("content", chunk->content);
        // Rewinds the buffer so that whoever reads the content next starts at its first byte.
        chunk->content.setPosition(0);
    });
}

void LevelParser::readTags(IRead& read) {
    // List order matters here, since cells refer to a tag by number through level_->tags.getAt.
    eachElement(read, "tags", [&] { level_->tags.add(CellTag::Make(readText(read, "name"))); });
}

void LevelParser::readField(IRead& read, LevelField& field) {
    // A positive row count selects the dense form; a missing, zero or negative one selects the
    // sparse form, where each cell carries its own position.
    if (const int32_t rows = read.readInt("rows", 0); rows > 0) {
        readDenseCells(read, field.cells, rows);
    } else if (!readSparseCells(read, field.cells, false)) {
        throw LevelParseError("missing_cells", "missing 'cells' tag");
    }
    readBorders(read, field.borders);
    // The object and the list inside it share the name "fossils": this opens the object, and
    // readFossils opens the list. Padlocks are nested the same way.
    inObject(read, "fossils", [&] { readFossils(read, field.fossils); });
    inObject(read, "liquid", [&] { readLiquid(read, field.liquid); });
    inObject(read, "padlocks", [&] { readPadlocks(read, field.padlocks); });
    readCorners(read, field.corners);
    readPortals(read, field.portals);
    readGenerators(read, field.generators);
}

// Positions are implied by order, row by row. With 2 rows and 3 columns the list must hold exactly
// 6 elements, and the fourth is cell (1,0).
void LevelParser::readDenseCells(IRead& read, CellSet& cells, int32_t rows) {
    warning("Small field used");
    const int32_t columns = read.readInt("columns", 0);
    // The limit of 16384 makes the highest index 16383, which equals MAX_COORDINATE, so the cells
    // below need no checkCoordinate. Testing before the loops also stops a huge size before any
    // cell is made.
    if (rows > MAX_DENSE_SIZE || columns > MAX_DENSE_SIZE)
        throw LevelDataError("field_size_out_of_range", "dense field of " + std::to_string(rows) +
                                                            " rows and " + std::to_string(columns) +
                                                            " columns: size out of range (limit " +
                                                            std::to_string(MAX_DENSE_SIZE) + ")");
    if (!read.beginReadList("cells"))
        throw LevelParseError("missing_cells", "missing 'cells' tag");
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t column = 0; column < columns; ++column) {
            if (!read.beginReadListElement())
                throw LevelParseError("not_enough_cells", "not enough cells in field");
            readCell(read, cells, row, column, false);
            read.endReadListElement();
        }
    }
    // Probes for one element past the last expected one. A false result is the normal end of the
    // list, after which it can be closed.
    if (read.beginReadListElement())
        throw LevelParseError("too_many_cells", "too many cells in field");
    read.endReadList();
}

bool LevelParser::readSparseCells(IRead& read, CellSet& cells, bool wave) {
    // The default for a missing coordinate differs: an entry with only column 2 is cell (0,2) in
    // the field but (-1,2) in a wave. Both pass the range check, since negative positions are
    // allowed.
    const int32_t absent = wave ? -1 : 0;
    return eachElement(read, "cells", [&] {
        const int32_t row = read.readInt("row", absent);
        const int32_t column = read.readInt("column", absent);
        checkCoordinate("cell", row, column);
        readCell(read, cells, row, column, wave);
    });
}

void LevelParser::readCell(IRead& read, CellSet& cells, int32_t row, int32_t column, bool wave) {
    // Row and column are already bounded here, by checkCoordinate in the sparse form and by the
    // size limit in the dense one.
    Cell& cell = cells.getCell(row, column);
    CellReadScope::Run(row, column, [&] { readCellContent(read, cell, row, column, wave); });
}

void LevelParser::readCellContent(IRead& read, Cell& cell, int32_t row, int32_t column, bool wave) {
    const auto typeId = readText(read, "type");
    if (!typeId) {
        // A wave cell may leave its type open, which null records; a field cell without a type is
        // a normal one.
        cell.type = wave ? nullptr : &CellType::Normal;
    } else if (*typeId == "generator") {
        // In older files a generator was a kind of cell. It becomes a normal cell plus a separate
        // generator at the same position.
        cell.type = &CellType::Normal;
        importDefaultGenerator(level_->field, row, column);
    } else {
        cell.type = CellType::Find(*typeId);
        if (!cell.type)
            throw LevelParseError("invalid_cell_type", "invalid cell type '" + *typeId + "'");
    }

    // The single form and the list form are both accepted; when a cell has both, the single one is
    // put first. Covers follow the same pattern.
    inObject(read, "tile", [&] { cell.tiles.put(TileTemplate::Read(read)); });
    eachElement(read, "tiles", [&] { cell.tiles.put(TileTemplate::Read(read)); });
    inObject(read, "subchip", [&] { cell.setSubchip(SubchipTemplate::Read(read)); });
    inObject(read, "cover", [&] { cell.covers.put(CoverTemplate::Read(read)); });
    eachElement(read, "covers", [&] { cell.covers.put(CoverTemplate::Read(read)); });

    const int32_t weight = read.readInt("weight", -1);
    // The sign test comes before the cast, so the default of -1 cannot turn into a huge index.
    // With three weights, 0 to 2 are applied, while 3 is ignored without an error.
    if (weight >= 0 && static_cast<size_t>(weight) < colorWeights_.size()) {
        CellColorWeight& record = *colorWeights_[static_cast<size_t>(weight)];
        record.check(weight);
        cell.setColorWeight(&record);
    }

    const auto mutator = readText(read, "mut");
    if (mutator == "attach_trophy") {
        cell.mutator = &CellMutator::MakeFishy;
        warning("AttachTrophy feature converted to MakeFish");
    } else {
        cell.mutator = mutator ? CellMutator::Find(*mutator) : nullptr;
    }

    // Must follow the mutator: an obsolete fish chip sets cell.mutator, and reading "mut"
    // afterwards would overwrite that, with null when the key is absent.
    inObject(read, "chip", [&] { sanitizeTemplate(cell, ChipTemplate::Read(read), wave); });

    // Without the key the cell's direction is left as it is; an unknown name is an error.
    if (const auto dir = readText(read, "dir")) {
        cell.direction = Side::Find(*dir);
        if (!cell.direction)
            throw LevelParseError("invalid_cell_dir", "invalid cell direction '" + *dir + "'");
    }

    eachElement(read, "tags", [&] {
        CellTag& tag = level_->tags.getAt(read.readInt("tag", 0));
        // A missing "bit" means set, so {tag: 2} sets tag 2 and {tag: 2, bit: false} clears it.
        if (read.readBoolean("bit", true)) {
            cell.setTag(tag);
        } else {
            cell.unsetTag(tag);
        }
    });
}

void LevelParser::readBorders(IRead& read, BorderSet& borders) {
    eachElement(read, "borders", [&] {
        const int32_t row = read.readInt("row", 0);
        const int32_t column = read.readInt("column", 0);
        checkCoordinate("border", row, column);
        // A border is stored by a cell and one of just two sides. Row 1, column 2 with "v" true is
        // the right border of (1,2); without "v" it is the bottom one.
        const Side& side = read.readBoolean("v", false) ? Side::Right : Side::Bottom;
        CellBorder& border = borders.getBorder(row, column, side);
        border.gravity = read.readInt("g", CellBorder::GRAVITY_NONE);
        inObject(read, "plate", [&] { border.setPlate(PlateTemplate::Read(read)); });
    });
}

void LevelParser::readFossils(IRead& read, FossilSet& fossils) {
    eachElement(read, "fossils", [&] {
        // The position is read here only to be checked, before the template reads the same record.
        // The arguments may be evaluated in either order, which is harmless because keys are
        // looked up by name.
        checkCoordinate("fossil", read.readInt("row", 0), read.readInt("column", 0));
        fossils.add(FossilTemplate::Read(read));
    });
}

void LevelParser::readPadlocks(IRead& read, PadlockSet& padlocks) {
    // The padlocks read their own cells; the positions are checked in a first pass.
    eachElement(read, "padlocks", [&] {
        eachElement(read, "coords", [&] {
            // The column key is "col" here and in the liquid cells, unlike the "column" of cells,
            // borders and fossils.
            checkCoordinate("padlock cell", read.readInt("row", 0), read.readInt("col", 0));
        });
    });
    // Reached only when every position has passed, so a bad one throws before the set is touched.
    // The reader must allow a list that was closed to be opened again.
    padlocks.read(read);
}

void LevelParser::readLiquid(IRead& read, LiquidCellSet& liquid) {
    // The set reads its own records; the positions are checked in a first pass.
    eachElement(read, "cells", [&] {
        checkCoordinate("liquid cell", read.readInt("row", 0), read.readInt("col", 0));
    });
    liquid.read(read);
}

void LevelParser::readCorners(IRead& read, CornerSet& corners) {
    eachElement(read, "corners", [&] {
        const int32_t row = read.readInt("row", 0);
        const int32_t column = read.readInt("column", 0);
        checkCoordinate("corner", row, column);
        // Corners are addressed as the right-bottom corner of their cell, so a file needs no side
        // key for them. A missing "g" writes GRAVITY_NONE.
        corners.getCorner(row, column, Side::RightBottom).gravity =
            read.readInt("g", CellCorner::GRAVITY_NONE);
    });
}

void LevelParser::readPortals(IRead& read, PortalSet& portals) {
    eachElement(read, "portals", [&] {
        const auto sourceId = readText(read, "sourceSide");
        const auto targetId = readText(read, "targetSide");
        const Side* sourceSide = sourceId ? Side::Find(*sourceId) : nullptr;
        const Side* targetSide = targetId ? Side::Find(*targetId) : nullptr;
        // Both sides are required, and a missing name fails just like an unknown one; they are
        // dereferenced below.
        if (!sourceSide || !targetSide)
            throw LevelParseError("invalid_portal", "invalid side for portal");
        const int32_t sourceRow = read.readInt("sourceRow", 0);
        const int32_t sourceColumn = read.readInt("sourceColumn", 0);
        const int32_t targetRow = read.readInt("targetRow", 0);
        const int32_t targetColumn = read.readInt("targetColumn", 0);
        checkCoordinate("portal source", sourceRow, sourceColumn);
        checkCoordinate("portal target", targetRow, targetColumn);
        // A missing type means a normal portal.
        std::string type =
            read.readString("type", std::string(Portal::TYPE_NORMAL)).value_or(Portal::TYPE_NORMAL);
        portals.add(Portal::Make(std::move(type), sourceRow, sourceColumn, targetRow, targetColumn,
                                 *sourceSide, *targetSide));
    });
}

void LevelParser::readGenerators(IRead& read, GeneratorSet& generators) {
    eachElement(read, "generators", [&] {
        const auto sideId = readText(read, "side");
        const Side* side = sideId ? Side::Find(*sideId) : nullptr;
        if (!side)
            throw LevelParseError("invalid_generator", "invalid side for generator");
        const int32_t row = read.readInt("row", 0);
        const int32_t column = read.readInt("column", 0);
        checkCoordinate("generator", row, column);
        Generator* generator = Generator::Make(row, column, *side);
        // Added before its own fields are read, so a throw from that read finds the generator
        // already in the set.
        generators.add(generator);
        generator->read(read);
    });
}

void LevelParser::readWaves(IRead& read) {
    eachElement(read, "waves", [&] {
        const std::string name = read.readString("name", std::string()).value_or(std::string());
        // Until appendWave below, this method alone is responsible for the wave, hence the catch
        // that disposes it on any failure.
        Wave* wave = Wave::Create(name);
        try {
            wave->repeat = read.readBoolean("repeat", true);
            wave->startup = read.readBoolean("startup", false);
            // Prefixes the errors of checkCoordinate while this wave's cells, fossils, borders and
            // padlocks are read.
            scope_ = "wave '" + name + "' ";
            if (!readSparseCells(read, wave->cells, true))
                throw LevelParseError("missing_wave_cells",
                                      "wave '" + name + "' missing 'cells' tag");
            inObject(read, "fossils", [&] { readFossils(read, wave->fossils); });
            readBorders(read, wave->borders);
            inObject(read, "padlocks", [&] { readPadlocks(read, wave->padlocks); });
            // Cleared on success so that later sections, such as zones, do not report errors under
            // this wave's name.
            scope_.clear();
        } catch (...) {
            wave->dispose();
            throw;
        }
        // Kept outside the try block, so the catch cannot dispose a wave that has been handed to
        // the level.
        level_->appendWave(wave);
    });
}

void LevelParser::readZones(IRead& read) {
    eachElement(read, "zones", [&] {
        std::optional<std::string> name = readText(read, "name");
        const int32_t minRow = read.readInt("r0", 0);
        const int32_t minColumn = read.readInt("c0", 0);
        const int32_t maxRow = read.readInt("r1", 0);
        const int32_t maxColumn = read.readInt("c1", 0);
        // Builds the label from the name before the name is moved into the zone below.
        const std::string corner =
            name ? "zone '" + *name + "' corner" : std::string("unnamed zone corner");
        checkCoordinate(corner, minRow, minColumn);
        checkCoordinate(corner, maxRow, maxColumn);
        level_->appendZone(Zone::Make(std::move(name), minRow, minColumn, maxRow, maxColumn));
    });
}

void LevelParser::readSpecialGenerators(IRead& read) {
    // Runs last in readTree, so the level already holds its field, waves and zones.
    eachElement(read, "special-generators", [&] { SpecialGenerator::Parse(*this, *level_, read); });
}

void LevelParser::checkCoordinate(std::string_view element, int32_t row, int32_t column) const {
    if (inBounds(row) && inBounds(column))
        return;
    // Cell (20000,0) in the field gives "cell (20000,0): coordinate out of range (limit 16383)";
    // in a wave named w1 the same text starts with "wave 'w1' ".
    throw LevelDataError("coordinate_out_of_range", scope_ + std::string(element) + " " +
                                                        position(row, column) +
                                                        ": coordinate out of range (limit " +
                                                        std::to_string(MAX_COORDINATE) + ")");
}

void LevelParser::releaseColorWeights() {
    // The table is moved to a local first, so the member is already empty when the first removeRef
    // runs. The clear makes the moved-from vector certain to be empty. Calling this on an empty
    // table does nothing.
    auto weights = std::move(colorWeights_);
    colorWeights_.clear();
    for (CellColorWeight* weight : weights)
        weight->removeRef();
}

}  // namespace match3
