/*
 * Turns a level into one tree of named values and sends it through store_, which points at the
 * binary archive or the JSON writer for the length of a save. Both save methods build the result
 * in scratch_, so the section writers under write need not know the encoding. Order matters: tags
 * are numbered before cells refer to them, while colour weights get numbers as cells are written
 * and are listed afterwards. Sets of cells, borders, portals, corners and generators call back
 * into the visit methods, and wave_ tells visitCell and the error messages whether a wave is being
 * written.
 */
#include "match3/level/LevelWriter.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "data/Zlib.h"
#include "match3/level/Cell.h"
#include "match3/level/CellBorder.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellCorner.h"
#include "match3/level/CellMutator.h"
#include "match3/level/CellTag.h"
#include "match3/level/CellTagging.h"
#include "match3/level/CellType.h"
#include "match3/level/Coord.h"
#include "match3/level/GravityHintMode.h"
#include "match3/level/ILiquidCellVisitor.h"
#include "match3/level/Level.h"
#include "match3/level/LevelErrors.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelParser.h"
#include "match3/level/LevelTaskType.h"
#include "match3/level/Portal.h"
#include "match3/level/ScriptChunk.h"
#include "match3/level/Side.h"
#include "match3/level/Wave.h"
#include "match3/level/Zone.h"
#include "match3/level/chip/ChipData.h"
#include "match3/level/chip/ChipID.h"
#include "match3/level/chip/ChipTemplate.h"
#include "match3/level/chip/ChipType.h"
#include "match3/level/cover/CoverData.h"
#include "match3/level/cover/CoverTemplate.h"
#include "match3/level/cover/CoverType.h"
#include "match3/level/fossil/FossilSet.h"
#include "match3/level/fossil/FossilTemplate.h"
#include "match3/level/generator/Generator.h"
#include "match3/level/generator/SpecialGenerator.h"
#include "match3/level/padlock/Padlock.h"
#include "match3/level/padlock/PadlockSet.h"
#include "match3/level/plate/PlateTemplate.h"
#include "match3/level/subchip/SubchipTemplate.h"
#include "match3/level/tile/TileTemplate.h"
#include "serialize/IStore.h"

namespace match3 {

namespace {

// Keeps an unset text distinct from an empty one: no value stays no value, while an empty string
// becomes an empty view. The result points into the argument's string, so it is good only while
// that string lives unchanged.
std::optional<std::string_view> view(const std::optional<std::string>& text) {
    if (!text)
        return std::nullopt;
    return std::string_view(*text);
}

// The reader can only read a level that has a mode.
void requireMode(const Level& level) {
    if (!level.info.mode)
        throw LevelDataError("unset_game_mode", "cannot save a level without a game mode");
}

}  // namespace

// The static is built on the first call, and C++ makes that construction thread-safe. Saves share
// scratch_, store_ and the number maps, so two of them must not overlap on this one object.
LevelWriter& LevelWriter::Instance() {
    static LevelWriter writer;
    return writer;
}

void LevelWriter::saveBinary(Level& level, kestrel::ByteArray& data) {
    // Checked before scratch_ or a store is touched, so this refusal needs no cleanup.
    requireMode(level);
    scratch_.clear();
    // Keeps the bytes before the caller's position as a prefix, which is compressed together with
    // the archive. The min matters when the position lies past the end: with position 10 and
    // length 4, only 4 bytes are copied instead of reading beyond the buffer.
    scratch_.writeBytes(data.data(), std::min(data.position(), data.length()));
    try {
        archive_.setData(scratch_);
        store_ = &archive_;
        write(level);
        archive_.finalize();
    } catch (...) {
        // A section writer may throw while lists and objects are still open in the archive.
        // Clearing it and store_ before rethrowing keeps that half-written state out of the next
        // save.
        archive_.clear();
        store_ = nullptr;
        throw;
    }
    store_ = nullptr;
    // Compression fills a separate buffer and data is replaced only by the final move, so a
    // failure in compress also leaves the caller's bytes as they were.
    kestrel::ByteArray compressed = kestrel::Zlib::compress(scratch_);
    compressed.setPosition(compressed.length());
    data = std::move(compressed);
}

void LevelWriter::saveText(Level& level, kestrel::ByteArray& output) {
    requireMode(level);
    scratch_.clear();
    try {
        json_.begin(scratch_);
        store_ = &json_;
        write(level);
        json_.finalize();
    } catch (...) {
        // Only the pointer is reset here. The partial text stays in scratch_, which the next save
        // of either kind clears first.
        store_ = nullptr;
        throw;
    }
    store_ = nullptr;
    output.writeBytes(scratch_);
}

void LevelWriter::write(Level& level) {
    kestrel::IStore& store = *store_;
    // The maps are keyed by the addresses of tags and weights, so entries from an earlier level
    // must go: a new object at a reused address would otherwise inherit a stale number.
    tagNumbers_.clear();
    weightNumbers_.clear();
    numberedWeights_.clear();
    // A save that threw inside a wave left wave_ set, since writeWaves resets it only on the
    // normal path. Without this line the next level's main field would be written by wave rules
    // and its errors would name a wave.
    wave_ = nullptr;

    store.storeStringID("format", FORMAT);
    store.storeInt("version", VERSION);
    writeInfo(level);
    writeTags(level);
    writeField(level.field);
    writeScript(level);
    writeWaves(level);
    writeZones(level);
    level.getSpecialGenerators(specialTypes_);
    // Has to follow writeField and writeWaves, because their cells fill numberedWeights_ through
    // numberOf. Called earlier, the list would lack entries that cells refer to.
    writeColorWeights();
    writeSpecialGenerators(level);
}

void LevelWriter::writeInfo(const Level& level) {
    kestrel::IStore& store = *store_;
    const LevelInfo& info = level.info;
    store.storeObjectBegin("info");
    store.storeObjectBegin("colorset");
    info.colors().store(store);
    store.storeObjectEnd();
    if (info.excludedSeeds && !info.excludedSeeds->empty())
        store.storeStringID("excludedseeds", *info.excludedSeeds);
    store.storeInt("limit", info.limit);
    store.storeInt("prelevel_delay", info.prelevelDelay);
    if (info.mode)
        store.storeStringID("mode", info.mode->id);
    // Called even when no hint gravity is set, passing no value, whereas most optional members
    // here skip the call.
    store.storeStringID(
        "hintgravitymode",
        info.hintGravity ? std::optional<std::string_view>(info.hintGravity->id) : std::nullopt);
    if (!info.restrictedBoosters().empty()) {
        store.storeListBegin("restricted_boosters");
        for (const std::string& booster : info.restrictedBoosters()) {
            store.storeListElementBegin();
            store.storeText("booster", booster);
            store.storeListElementEnd();
        }
        store.storeListEnd();
    }
    if (!info.tasks().empty()) {
        store.storeListBegin("tasks");
        for (const LevelTask& task : info.tasks()) {
            store.storeListElementBegin();
            store.storeStringID(
                "type", task.type ? std::optional<std::string_view>(task.type->id) : std::nullopt);
            store.storeInt("count", task.count);
            store.storeListElementEnd();
        }
        store.storeListEnd();
    }
    if (info.auto_valves)
        store.storeBoolean("auto_valves", true);
    if (info.bubbles_override)
        store.storeBoolean("bubbles_override", true);
    store.storeObjectEnd();
}

void LevelWriter::writeTags(const Level& level) {
    kestrel::IStore& store = *store_;
    store.storeListBegin("tags");
    const std::vector<CellTag*>& tags = level.tags.getTags();
    for (size_t i = 0; i < tags.size(); ++i) {
        // A tag's number is its index in this list, and cells refer to it by that number, so no
        // entry may be skipped or moved. If a tag is listed twice, as in A, B, A, both entries are
        // written and the last index wins: A maps to 2.
        tagNumbers_[tags[i]] = static_cast<int32_t>(i);
        store.storeListElementBegin();
        store.storeStringID("name", view(tags[i]->name));
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void LevelWriter::writeField(LevelField& field) {
    kestrel::IStore& store = *store_;
    store.storeObjectBegin("field");
    store.storeListBegin("cells");
    // iterate calls visitCell on this writer, and each call adds one element, or none, to the list
    // just opened. The list must stay open until iterate returns; the same holds for the four sets
    // below.
    field.cells.iterate(*this);
    store.storeListEnd();
    store.storeListBegin("borders");
    field.borders.iterate(*this);
    store.storeListEnd();
    store.storeListBegin("portals");
    field.portals.iterate(*this);
    store.storeListEnd();
    store.storeListBegin("corners");
    field.corners.iterate(*this);
    store.storeListEnd();
    store.storeListBegin("generators");
    field.generators.iterate(*this);
    store.storeListEnd();
    // Fossils, padlocks and liquid write their own records without passing through the visit
    // methods, so their positions need a separate check before store is called.
    checkFossils(field.fossils);
    store.storeObjectBegin("fossils");
    field.fossils.store(store);
    store.storeObjectEnd();
    if (field.padlocks.shouldSave()) {
        checkPadlocks(field.padlocks);
        store.storeObjectBegin("padlocks");
        field.padlocks.store(store);
        store.storeObjectEnd();
    }
    if (field.liquid.hasAny()) {
        // A local class has the access rights of the member function around it, which lets this
        // visitor call the private checkPosition. Its pass over the liquid only checks; the
        // records are written by the store call that follows.
        struct LiquidPositions final : ILiquidCellVisitor {
            const LevelWriter& writer;
            explicit LiquidPositions(const LevelWriter& w) : writer(w) {}
            void visitLiquidCell(int32_t row, int32_t column, LiquidCell&) override {
                writer.checkPosition("liquid cell", row, column);
            }
        } positions(*this);
        field.liquid.iterate(positions);
        store.storeObjectBegin("liquid");
        field.liquid.store(store);
        store.storeObjectEnd();
    }
    store.storeObjectEnd();
}

void LevelWriter::writeScript(const Level& level) {
    kestrel::IStore& store = *store_;
    store.storeObjectBegin("script");
    store.storeText("main", view(level.script.main));
    store.storeListBegin("chunks");
    for (const ScriptChunk* chunk : level.script.chunks()) {
        store.storeListElementBegin();
        store.storeText("name", view(chunk->name));
        store.storeInt("type", chunk->type);
        store.storeData("content", chunk->content);
        store.storeListElementEnd();
    }
    store.storeListEnd();
    store.storeObjectEnd();
}

void LevelWriter::writeWaves(const Level& level) {
    // Without waves the key is left out entirely, unlike "tags", which gets a list even when it is
    // empty.
    if (level.getWaves().empty())
        return;
    kestrel::IStore& store = *store_;
    store.storeListBegin("waves");
    for (Wave* wave : level.getWaves()) {
        store.storeListElementBegin();
        store.storeStringID("name", wave->name);
        // Written only when false, and startup only when true, so a wave that repeats and is not a
        // startup wave carries neither key.
        if (!wave->repeat)
            store.storeBoolean("repeat", false);
        if (wave->startup)
            store.storeBoolean("startup", true);
        // Set while the wave's own sets are checked and written: visitCell then also stores Normal
        // types, and errors from checkPosition and refuseCell name this wave.
        wave_ = wave;
        store.storeListBegin("cells");
        wave->cells.iterate(*this);
        store.storeListEnd();
        checkFossils(wave->fossils);
        store.storeObjectBegin("fossils");
        wave->fossils.store(store);
        store.storeObjectEnd();
        store.storeListBegin("borders");
        wave->borders.iterate(*this);
        store.storeListEnd();
        if (wave->padlocks.shouldSave()) {
            checkPadlocks(wave->padlocks);
            store.storeObjectBegin("padlocks");
            wave->padlocks.store(store);
            store.storeObjectEnd();
        }
        wave_ = nullptr;
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void LevelWriter::writeZones(const Level& level) {
    if (level.zones().empty())
        return;
    kestrel::IStore& store = *store_;
    store.storeListBegin("zones");
    for (const Zone* zone : level.zones()) {
        const std::string corner =
            zone->name ? "zone '" + *zone->name + "' corner" : std::string("unnamed zone corner");
        // Each corner is checked on its own against the coordinate limit; nothing here requires
        // the minimum to be at or below the maximum.
        checkPosition(corner, zone->minRow, zone->minColumn);
        checkPosition(corner, zone->maxRow, zone->maxColumn);
        store.storeListElementBegin();
        store.storeStringID("name", view(zone->name));
        store.storeInt("r0", zone->minRow);
        store.storeInt("c0", zone->minColumn);
        store.storeInt("r1", zone->maxRow);
        store.storeInt("c1", zone->maxColumn);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void LevelWriter::writeColorWeights() {
    if (numberedWeights_.empty())
        return;
    kestrel::IStore& store = *store_;
    store.storeListBegin("color-weights");
    // A weight's place in this list is the number its cells store under "weight", so the order of
    // numberedWeights_ must be kept.
    for (const CellColorWeight* weight : numberedWeights_) {
        store.storeListElementBegin();
        weight->store(store);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void LevelWriter::writeSpecialGenerators(const Level& level) {
    if (specialTypes_.empty())
        return;
    kestrel::IStore& store = *store_;
    store.storeListBegin("special-generators");
    for (const SpecialGeneratorType* type : specialTypes_) {
        store.storeListElementBegin();
        // Relies on write having filled specialTypes_ from this same level just before, so that a
        // generator is found for each listed type.
        level.findSpecialGenerator(*type)->store(store);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

void LevelWriter::checkPosition(std::string_view element, int32_t row, int32_t column) const {
    const int32_t limit = LevelParser::MAX_COORDINATE;
    // The bounds are symmetric and inclusive: limit and -limit both pass, limit + 1 is refused,
    // and negative coordinates are valid.
    if (row >= -limit && row <= limit && column >= -limit && column <= limit)
        return;
    std::string context = wave_ ? "wave '" + wave_->name + "' " : std::string();
    throw LevelDataError("coordinate_out_of_range",
                         context + std::string(element) + " (" + std::to_string(row) + "," +
                             std::to_string(column) + "): coordinate out of range (limit " +
                             std::to_string(limit) + ")");
}

void LevelWriter::checkFossils(const FossilSet& fossils) const {
    for (const FossilTemplate* fossil : fossils.list)
        checkPosition("fossil", fossil->cellRow, fossil->cellColumn);
}

void LevelWriter::checkPadlocks(const PadlockSet& padlocks) const {
    std::vector<const Coord*> coords;
    for (const Padlock* padlock : padlocks.padlocks) {
        for (const Coord* coord : padlock->getCoords(coords))
            checkPosition("padlock cell", coord->row, coord->column);
    }
}

void LevelWriter::visitCell(int32_t row, int32_t column, Cell& cell) {
    // A blocked position has no board cell; it is stored as no cell at all.
    if (cell.type == &CellType::Blocked)
        return;
    // Comes after the blocked test, so a blocked position beyond the limit does not fail the save.
    checkPosition("cell", row, column);
    kestrel::IStore& store = *store_;
    store.storeListElementBegin();
    store.storeInt("row", row);
    store.storeInt("column", column);
    // The main field leaves a Normal type out, but a wave writes it, because there a missing type
    // already stands for a cell with a null type. A Normal cell at row 2, column 3 thus yields
    // row, column and content in the field, and gains "type" in a wave.
    const bool writeType =
        wave_ ? cell.type != nullptr : cell.type != nullptr && cell.type != &CellType::Normal;
    if (writeType)
        store.storeStringID("type", cell.type->id);
    writeCellContent(row, column, cell);
    store.storeListElementEnd();
}

void LevelWriter::writeCellContent(int32_t row, int32_t column, const Cell& cell) {
    kestrel::IStore& store = *store_;
    if (cell.mutator)
        store.storeStringID("mut", cell.mutator->id);
    // The cell stores just a number, which numberOf hands out on first use; the weight itself is
    // written later by writeColorWeights.
    if (cell.colorWeight())
        store.storeInt("weight", numberOf(*cell.colorWeight()));
    if (cell.direction)
        store.storeStringID("dir", cell.direction->id);
    if (cell.subchip()) {
        store.storeObjectBegin("subchip");
        cell.subchip()->store(store);
        store.storeObjectEnd();
    }
    if (cell.tiles.hasAny()) {
        store.storeListBegin("tiles");
        // Tiles form a linked list walked from top through next, so they are stored top first.
        // Covers below follow the same order.
        for (const TileTemplate* tile = cell.tiles.top; tile; tile = tile->next) {
            store.storeListElementBegin();
            tile->store(store);
            store.storeListElementEnd();
        }
        store.storeListEnd();
    }
    if (cell.covers.hasAny()) {
        store.storeListBegin("covers");
        for (const CoverTemplate* cover = cell.covers.top; cover; cover = cover->next) {
            // Data of another kind counts as missing: a drill cover whose data reports a different
            // ID is refused just like one whose data is null.
            if (cover->type->id() == CoverType::ID_DRILL &&
                (!cover->data || cover->data->getID() != CoverType::ID_DRILL))
                refuseCell(row, column, "missing_cover_data", "cover 'drill' has no drill data");
            store.storeListElementBegin();
            cover->store(store);
            store.storeListElementEnd();
        }
        store.storeListEnd();
    }
    if (const ChipTemplate* chip = cell.chip()) {
        const std::string& id = chip->type()->id();
        // Only egg and snail chips are held to this rule; other chips without data go straight to
        // store.
        if (!chip->data() && (id == ChipID::ID_EGG || id == ChipID::ID_SNAIL))
            refuseCell(row, column, "missing_chip_data", "chip '" + id + "' has no container data");
        store.storeObjectBegin("chip");
        chip->store(store);
        store.storeObjectEnd();
    }
    if (cell.firstTag())
        writeTaggings(row, column, cell);
}

void LevelWriter::writeTaggings(int32_t row, int32_t column, const Cell& cell) {
    kestrel::IStore& store = *store_;
    store.storeListBegin("tags");
    for (const CellTagging* mark = cell.firstTag(); mark; mark = mark->next) {
        auto number = tagNumbers_.find(mark->tag);
        // The lookup goes by address, not by name, so a separate tag object that merely shares a
        // listed tag's name is refused too. refuseCell does not return, which is why number can be
        // dereferenced below.
        if (number == tagNumbers_.end()) {
            const std::optional<std::string>& name = mark->tag->name;
            refuseCell(row, column, "missing_tag",
                       (name ? "tag '" + *name + "'" : "an unnamed tag") +
                           " is not in the level's tag list");
        }
        store.storeListElementBegin();
        store.storeInt("tag", number->second);
        store.storeBoolean("bit", mark->bit);
        store.storeListElementEnd();
    }
    store.storeListEnd();
}

int32_t LevelWriter::numberOf(const CellColorWeight& weight) {
    // try_emplace takes the next free number only for a new address and otherwise leaves the old
    // entry alone. For weights A, B, A the calls return 0, 1, 0 and the list holds A, B. Equal
    // weights in separate objects get separate numbers.
    auto [entry, added] =
        weightNumbers_.try_emplace(&weight, static_cast<int32_t>(numberedWeights_.size()));
    if (added)
        numberedWeights_.push_back(&weight);
    return entry->second;
}

void LevelWriter::refuseCell(int32_t row, int32_t column, std::string code,
                             const std::string& message) const {
    LevelDataError error(std::move(code),
                         (wave_ ? "in wave '" + wave_->name + "': " : std::string()) + message);
    error.setCell({row, column});
    throw error;
}

void LevelWriter::visitBorder(int32_t row, int32_t column, const Side& side, CellBorder& border) {
    // Sides are compared by address, so callers must pass the shared Side::Right object itself.
    // Without a plate, a right border with GRAVITY_NONE is left out while one with GRAVITY_DOWN is
    // written; for another side it is the reverse.
    const bool right = &side == &Side::Right;
    const int32_t defaultGravity = right ? CellBorder::GRAVITY_NONE : CellBorder::GRAVITY_DOWN;
    if (!border.plate() && border.gravity == defaultGravity)
        return;
    checkPosition("border", row, column);
    kestrel::IStore& store = *store_;
    store.storeListElementBegin();
    store.storeInt("row", row);
    store.storeInt("column", column);
    store.storeBoolean("v", right);
    store.storeInt("g", border.gravity);
    if (border.plate()) {
        store.storeObjectBegin("plate");
        border.plate()->store(store);
        store.storeObjectEnd();
    }
    store.storeListElementEnd();
}

void LevelWriter::visitCorner(int32_t row, int32_t column, CellCorner& corner) {
    // An automatic corner is dropped before the range check, so it cannot fail the save.
    if (corner.gravity == CellCorner::GRAVITY_AUTO)
        return;
    checkPosition("corner", row, column);
    kestrel::IStore& store = *store_;
    store.storeListElementBegin();
    store.storeInt("row", row);
    store.storeInt("column", column);
    store.storeInt("g", corner.gravity);
    store.storeListElementEnd();
}

void LevelWriter::visitPortal(Portal& portal) {
    // Both ends must be in range for the portal to be written. Its two side pointers must be set,
    // as their IDs are read through them.
    checkPosition("portal source", portal.sourceRow, portal.sourceColumn);
    checkPosition("portal target", portal.targetRow, portal.targetColumn);
    kestrel::IStore& store = *store_;
    store.storeListElementBegin();
    store.storeStringID("type", portal.type);
    store.storeInt("sourceRow", portal.sourceRow);
    store.storeInt("sourceColumn", portal.sourceColumn);
    store.storeInt("targetRow", portal.targetRow);
    store.storeInt("targetColumn", portal.targetColumn);
    store.storeStringID("sourceSide", portal.sourceSide->id);
    store.storeStringID("targetSide", portal.targetSide->id);
    store.storeListElementEnd();
}

void LevelWriter::visitGenerator(Generator& generator) {
    checkPosition("generator", generator.row(), generator.column());
    kestrel::IStore& store = *store_;
    store.storeListElementBegin();
    store.storeInt("row", generator.row());
    store.storeInt("column", generator.column());
    store.storeStringID("side", generator.side().id);
    // Adds the generator's own keys to the element already holding row, column and side, so it
    // must not use those names again.
    generator.store(store);
    store.storeListElementEnd();
}

}  // namespace match3
