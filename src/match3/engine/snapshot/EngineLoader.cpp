/*
 * Rebuilds an engine from a snapshot. restore reads into a fresh engine and swaps it with the
 * running one after the whole snapshot has been read, so a failed read leaves the caller's engine
 * in place. Objects in the snapshot refer to one another by number: readEngine first fills the
 * tables of tasks, decor and zones, and readField adds weights, generators, edges and portal links
 * before the cells and portals. Cells claim their edges by number, buildEdges then makes and
 * chains them, and readPortals follows because links point at made edges. clear empties the tables
 * after success and failure alike.
 */
#include "match3/engine/snapshot/EngineLoader.h"

#include <optional>
#include <set>
#include <string>

#include "match3/engine/EnginePresetRegistry.h"
#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/CellEdgeType.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/chip/ChipRegistry.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/cover/CoverRegistry.h"
#include "match3/engine/field/decor/DigMarker.h"
#include "match3/engine/field/fossils/EngineFossilSet.h"
#include "match3/engine/field/generator/ColorAdjuster.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/SpecialGeneration.h"
#include "match3/engine/field/generator/sequence/GeneratorContext.h"
#include "match3/engine/field/liquid/LiquidManager.h"
#include "match3/engine/field/moves/SwapManager.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/plate/PlateRegistry.h"
#include "match3/engine/field/portal/PortalNodes.h"
#include "match3/engine/field/subchip/Subchip.h"
#include "match3/engine/field/subchip/SubchipRegistry.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/tile/TileRegistry.h"
#include "match3/engine/field/wave/WaveGenerator.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/ScriptSnapshotIds.h"
#include "match3/engine/script/SpeechManager.h"
#include "match3/engine/script/UIActionList.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellTag.h"
#include "match3/level/CellType.h"
#include "match3/level/Level.h"
#include "match3/level/LevelGenericParser.h"
#include "match3/level/LevelMode.h"
#include "match3/level/Side.h"
#include "math/IPair.h"
#include "math/MathExt.h"
#include "utils/ByteArray.h"

namespace match3 {

namespace {

[[noreturn]] void broken(const std::string& code, const std::string& message) {
    throw EngineExternalError(code, message);
}

std::string at(int32_t row, int32_t column) {
    return " at row " + std::to_string(row) + ", column " + std::to_string(column);
}

// A missing value and an empty one look the same to the caller; readCell reads "dir" directly
// because it must tell them apart.
std::string text(kestrel::IRead& read, std::string_view tag) {
    return read.readString(tag, std::string()).value_or(std::string());
}

// Enters the object or fails with the loader's message for a missing one.
void require(kestrel::IRead& read, std::string_view tag, const char* code, const char* message) {
    if (!read.beginReadObject(tag))
        broken(code, message);
}

// The element's list of {"id": n}, in list order.
std::vector<int32_t> ids(kestrel::IRead& read, std::string_view tag) {
    std::vector<int32_t> out;
    if (!read.beginReadList(tag))
        return out;
    while (read.beginReadListElement()) {
        out.push_back(read.readInt("id", 0));
        read.endReadListElement();
    }
    read.endReadList();
    return out;
}

// The loader's tables as the script state asks for them: none for what they do not hold, so
// that the script state's reader names the value that refers to it.
class ScriptIds final : public IScriptSnapshotLoader {
public:
    ScriptIds(const ZoneNumbers& zones, const std::vector<GoalTask*>& tasks,
              const DecorNumbers& decor)
        : zones_(zones), tasks_(tasks), decor_(decor) {}
    EngineZone* getZone(int32_t index) override { return zones_.getZone(index); }
    GoalTask* getTask(int32_t id) override {
        // Ids start at 1: id 1 is tasks_[0]. With 3 tasks, id 4 gives null here, where
        // EngineLoader::getTask raises.
        return id > 0 && static_cast<size_t>(id) <= tasks_.size()
                   ? tasks_[static_cast<size_t>(id) - 1]
                   : nullptr;
    }
    Decor* getDecor(int32_t id) override { return decor_.getDecor(id); }

private:
    const ZoneNumbers& zones_;
    const std::vector<GoalTask*>& tasks_;
    const DecorNumbers& decor_;
};

}  // namespace

// Drops what one load gathered; it runs after success, after failure and from the destructor. It
// leaves readLevel_ alone, because a full load still has to hand that level over after restore has
// called this.
void EngineLoader::clear() {
    engine_ = nullptr;
    zones_.clear();
    decor_.clear();
    // Gives back the reference the loader took when it read the weight; the tasks below are
    // treated alike.
    for (CellColorWeight* weight : weights_)
        weight->removeRef();
    weights_.clear();
    for (GoalTask* task : tasks_)
        task->removeRef();
    tasks_.clear();
    listed_.clear();
    generators_.clear();
    edges_.clear();
    madeEdges_.clear();
    links_.clear();
    cellEdges_.clear();
}

EngineLoader::EngineLoader() = default;

EngineLoader::~EngineLoader() {
    clear();
}

void EngineLoader::load(std::unique_ptr<Match3Engine>& engine, kestrel::ByteArray& data) {
    // With no place to keep a level, readEngine refuses a full snapshot.
    levelOwner_ = nullptr;
    restore(engine, data);
}

void EngineLoader::load(std::unique_ptr<Match3Engine>& engine, kestrel::ByteArray& data,
                        std::unique_ptr<Level>& level) {
    levelOwner_ = &level;
    // Runs on return and on an exception alike. When the read fails, restore has already destroyed
    // the fresh engine that points at readLevel_, so the level can go. On success the level has
    // been moved to the caller and the reset finds nothing.
    struct Done {
        EngineLoader& loader;
        ~Done() {
            loader.levelOwner_ = nullptr;
            loader.readLevel_.reset();
        }
    } done{*this};
    restore(engine, data);
    // The old engine, the last user of the old level, is gone.
    if (readLevel_)
        level = std::move(readLevel_);
}

void EngineLoader::loadWithEnvironment(std::unique_ptr<Match3Engine>& engine,
                                       kestrel::ByteArray& data,
                                       const Match3Environment& environment, const Level* level,
                                       int32_t levelSeed) {
    // A full snapshot is refused here too, since it would bring a level of its own beside the one
    // in use.
    levelOwner_ = nullptr;
    restore(engine, data, &environment, level, levelSeed);
}

// The fresh engine takes over the running engine's constants and, when no level is passed, its
// level and seed; a seed passed without a level is ignored. engine must hold an engine on entry,
// and if the read raises it still holds the same one.
void EngineLoader::restore(std::unique_ptr<Match3Engine>& engine, kestrel::ByteArray& data,
                           const Match3Environment* environment, const Level* level,
                           int32_t levelSeed) {
    const Match3Engine& old = *engine;
    auto fresh = std::make_unique<Match3Engine>();
    fresh->setConstants(&old.constants());
    // Reports made while the board is rebuilt go to quiet_, so the game's listener does not get
    // them.
    fresh->setListener(&quiet_);
    fresh->level_ = level ? level : old.level();
    fresh->levelSeed = level ? levelSeed : old.levelSeed;
    engine_ = fresh.get();
    // Reading starts at the front, wherever the last use of the data left the position.
    data.setPosition(0);
    try {
        reader_.setData(data);
        readEngine(*fresh, reader_);
        reader_.finalize();
        clear();
    } catch (...) {
        reader_.finalize();
        // The tables point into the fresh engine, so they are emptied before it is disposed.
        clear();
        fresh->dispose();
        throw;
    }
    // The running engine may have no listener; the fresh one then has none either. The
    // pointer and its kind are taken as they are: the listener may be gone by now, its owner
    // about to set another before the next report.
    if (environment)
        fresh->env_ = *environment;
    fresh->listener_ = old.listener_;
    fresh->reporting_ = old.reporting_;
    // After the swap fresh holds the old engine, so the next line disposes that one while the
    // caller already has the new one.
    engine.swap(fresh);
    fresh->dispose();
}

// A number that is not listed raises, so callers get a zone that exists and need no test for null.
EngineZone* EngineLoader::getZone(int32_t index) const {
    EngineZone* zone = zones_.getZone(index);
    if (!zone)
        broken("invalid_zone_id", "snapshot zone id " + std::to_string(index) + " is not listed");
    return zone;
}

GoalTask* EngineLoader::getTask(int32_t id) const {
    // Zero or less means no task. Above that ids start at 1: id 3 is tasks_[2], and with 3 tasks
    // id 4 raises.
    if (id <= 0)
        return nullptr;
    if (static_cast<size_t>(id) > tasks_.size())
        broken("invalid_task_id", "snapshot task id " + std::to_string(id) + " is not listed");
    return tasks_[static_cast<size_t>(id) - 1];
}

// Like getTask, but a task can be taken once per load: the first take sets its flag in listed_ and
// a second raises. readEngine must have sized listed_ to the tasks before this is called.
GoalTask* EngineLoader::takeListedTask(int32_t id) {
    GoalTask* task = getTask(id);
    if (!task)
        return nullptr;
    if (listed_[static_cast<size_t>(id) - 1])
        broken("duplicate_task", "snapshot task list names task " + std::to_string(id) + " twice");
    listed_[static_cast<size_t>(id) - 1] = true;
    return task;
}

Decor* EngineLoader::getDecor(int32_t id) const {
    return decor_.getDecor(id);
}

// A negative index gives null, which readCell skips; an index past the level's tags raises. The
// lookup goes through engine_, so it works only while restore is reading.
const CellTag* EngineLoader::getTag(int32_t index) const {
    if (index < 0)
        return nullptr;
    const CellTagSet& tags = engine_->level()->tags;
    if (index >= tags.count())
        broken("invalid_tag",
               "snapshot cell tag " + std::to_string(index) + " is not in the level's tag list");
    return &tags.getAt(index);
}

// Later sections look up tasks, zones and decor by number, so those tables are filled before the
// field, the task list and the script state. A known preset and the objects "colors", "rng" and
// "field" are required; the sections entered under an if are skipped when they are missing.
void EngineLoader::readEngine(Match3Engine& engine, kestrel::IRead& read) {
    engine.reset();
    const std::string saveType = text(read, "save-type");
    if (saveType == "full") {
        if (!levelOwner_)
            broken("full_snapshot_level",
                   "a full snapshot brings its level: load it with a place to keep the level");
        // The buffer is a member kept between loads, so the bytes of an earlier level are cleared
        // first.
        levelData_.setLength(0);
        if (!read.readData("level", levelData_))
            broken("no_level_data", "no level data in full save");
        readLevel_ = std::make_unique<Level>();
        LevelGenericParser::Instance().parseData(*readLevel_, levelData_);
        // The engine gets a plain pointer; readLevel_ keeps the level alive until load moves it to
        // the caller's owner.
        engine.level_ = readLevel_.get();
    } else if (saveType != "shallow") {
        broken("invalid_save_type", "invalid save type");
    }
    // For a shallow snapshot this is the level that restore put in: the one passed or the running
    // engine's.
    if (!engine.level_)
        broken("no_level", "a shallow snapshot loads only into an engine that holds its level");

    engine.turn_ = read.readInt("turn", 0);
    engine.movesLeft = read.readInt("movesLeft", 0);
    engine.score_ = read.readInt("score", 0);
    engine.roomScore = read.readInt("roomscore", 0);
    engine.roomTurn = read.readInt("roomturn", 0);
    const Match3EnginePreset* preset = EnginePresetRegistry::Find(text(read, "preset"));
    if (!preset)
        broken("no_preset", "no valid preset data in save");
    engine.preset_ = preset;
    if (read.beginReadObject("env")) {
        // An environment passed to loadWithEnvironment replaces this one after the read.
        engine.env().load(read);
        read.endReadObject();
    }
    engine.mode = LevelMode::Find(text(read, "mode"));
    require(read, "colors", "no_colors_tag", "no colors data in save");
    engine.colors().read(read);
    read.endReadObject();
    require(read, "rng", "no_rng_tag", "no rng data in save");
    engine.rng().read(read);
    read.endReadObject();

    if (read.beginReadList("tasks")) {
        while (read.beginReadListElement()) {
            GoalTask* task = GoalTask::Read(read);
            // The task is counted and listed at once, so that clear can release it if a later
            // element fails.
            task->addRef();
            tasks_.push_back(task);
            read.endReadListElement();
        }
        read.endReadList();
    }
    // One flag per task, still false, which takeListedTask needs from here on.
    listed_.assign(tasks_.size(), false);
    decor_.read(read);
    zones_.read(read);

    require(read, "field", "no_field_tag", "no field data in save");
    readField(engine.field(), read);
    read.endReadObject();

    if (read.beginReadObject("tasklist")) {
        engine.taskList().read(*this, read);
        read.endReadObject();
    }
    if (read.beginReadObject("coloradj")) {
        engine.field().colorAdjust().read(read);
        read.endReadObject();
    }
    if (read.beginReadList("namedzones")) {
        engine.zones().read(zones_, read);
        read.endReadList();
    }
    if (read.beginReadObject("hint")) {
        engine.hint().read(read);
        read.endReadObject();
    }
    // The level's chunks do not run again: the snapshot holds what they left behind.
    engine.script().initialize();
    if (read.beginReadObject("script")) {
        ScriptIds ids(zones_, tasks_, decor_);
        engine.script().read(ids, read);
        read.endReadObject();
    }
    if (read.beginReadObject("uiactions")) {
        engine.uiActions().read(read);
        read.endReadObject();
    }
    if (read.beginReadObject("speech")) {
        engine.speech().read(read);
        read.endReadObject();
    }
    if (read.beginReadObject("prelevel_boost")) {
        engine.prelevelBoost().read(read);
        read.endReadObject();
    }
    engine.initailizeAfterLoad();
}

// Generators come before edges, edges before portal links, and weights and edges before cells,
// because the later records name the earlier ones by position. After the cells, buildEdges must
// run before readPortals, which takes its edge pointers from madeEdges_.
void EngineLoader::readField(Field& field, kestrel::IRead& read) {
    field.initialize();
    field.wavesSpawnedCount = read.readInt("wavesSpawnedCount", 0);
    field.waveGenerator().setNextWaveIndex(read.readInt("nextWaveIndex", 0));
    field.waveGenerator().setRepeat(read.readBoolean("repeat", false));
    field.colorIncrease = read.readInt("colorIncrease", 0);
    if (read.beginReadObject("orderrng")) {
        field.randomOrderRng.read(read);
        read.endReadObject();
    }
    if (read.beginReadObject("specialgen")) {
        field.specialGeneration().read(read);
        read.endReadObject();
    }
    if (read.beginReadObject("digmarker")) {
        // getZone raises, so a marker that asks for an unlisted zone fails the load.
        field.dig_marker().read(read, [this](int32_t index) { return getZone(index); });
        read.endReadObject();
    }

    if (read.beginReadList("color-weight")) {
        int32_t entry = 0;
        while (read.beginReadListElement()) {
            CellColorWeight* weight = CellColorWeight::Read(read);
            weight->addRef();
            weights_.push_back(weight);
            // The weight is already in weights_, so clear releases it if this check raises. entry
            // is its position in the list, counted from 0.
            weight->check(entry++);
            read.endReadListElement();
        }
        read.endReadList();
    }
    if (read.beginReadList("generators")) {
        std::set<int64_t> seen;
        while (read.beginReadListElement()) {
            GeneratorNode& node = field.generators().readNode(read);
            // The key is built from row, column and side, so one cell may have generators on
            // different sides but not two on the same side.
            if (!seen.insert(GeneratorNodes::KeyOf(node.row, node.column, *node.side)).second)
                broken("duplicate_generator",
                       "snapshot lists the generator" + at(node.row, node.column) + " twice");
            // Edges name generators by this order: "gen" 0 is the first one listed.
            generators_.push_back(&node);
            read.endReadListElement();
        }
        read.endReadList();
    }
    if (read.beginReadObject("decor")) {
        field.decor().read(decor_, read);
        read.endReadObject();
    }
    if (read.beginReadList("edges")) {
        while (read.beginReadListElement()) {
            readEdge(read);
            read.endReadListElement();
        }
        read.endReadList();
    }
    if (read.beginReadList("portallinks")) {
        while (read.beginReadListElement()) {
            LinkRecord link;
            link.type = text(read, "type");
            link.edge = read.readInt("edge", -1);
            // A link without an edge keeps -1 and gets none later. A named edge is checked now,
            // since readPortals indexes madeEdges_ without a test of its own.
            if (link.edge >= 0)
                edgeIndex(link.edge, "portal link");
            links_.push_back(std::move(link));
            read.endReadListElement();
        }
        read.endReadList();
    }
    field.swapManager().read(read);
    if (read.beginReadObject("liquid")) {
        field.liquidManager().read(read);
        read.endReadObject();
    }
    if (read.beginReadObject("padlock")) {
        field.padlockManager().read(read);
        read.endReadObject();
    }
    require(read, "activeFrame", "no_activeFrame_tag", "no active frame data in field object");
    field.activeFrame.read(read);
    read.endReadObject();
    if (!field.activeFrame.empty)
        Field::checkFrameSize(field.activeFrame.minRow, field.activeFrame.minColumn,
                              field.activeFrame.maxRow, field.activeFrame.maxColumn);

    if (!read.beginReadList("cells"))
        broken("no_cells_tag", "no cells data in field object");
    while (read.beginReadListElement()) {
        readCell(field, read);
        read.endReadListElement();
    }
    read.endReadList();
    buildEdges();
    readPortals(field, read);
    readBorders(field, read);
    if (read.beginReadObject("fossils")) {
        field.fossils().read(field, read);
        read.endReadObject();
    }
    if (read.beginReadObject("genctx")) {
        field.generator_context().read(read);
        read.endReadObject();
    }
    field.updateActiveFrame();
    // The edges into the frame from cells outside it get their pseudo generators back, counted
    // from the board as it stands, as at the start of every turn.
    field.rescanGenerators();
}

// Returns the id unchanged, so that the check can stand inside an index expression. The text in
// where opens the error message and names the record that holds the bad id.
int32_t EngineLoader::edgeIndex(int32_t id, const char* where) const {
    if (id < 0 || static_cast<size_t>(id) >= edges_.size())
        broken("invalid_edge_id",
               std::string(where) + " names edge " + std::to_string(id) + ", which is not listed");
    return id;
}

void EngineLoader::readEdge(kestrel::IRead& read) {
    EdgeRecord edge;
    const std::string type = text(read, "type");
    edge.in = Side::Find(text(read, "in"));
    edge.out = Side::Find(text(read, "out"));
    if (!edge.in || !edge.out)
        broken("invalid_edge_side", "invalid edge side");
    edge.type = CellEdgeType::Find(type);
    if (!edge.type)
        broken("invalid_cell_edge_type", "invalid cell edge type " + type);
    const int32_t gen = read.readInt("gen", -1);
    if (gen >= 0) {
        // In the messages edges_.size() is the number of the edge being read, because the record
        // is appended at the end: the third edge reports 2.
        if (static_cast<size_t>(gen) >= generators_.size())
            broken("invalid_generator_id", "snapshot edge " + std::to_string(edges_.size()) +
                                               " names generator " + std::to_string(gen) +
                                               ", which is not listed");
        edge.generator = generators_[static_cast<size_t>(gen)];
    }
    edge.portal = read.readInt("portal", CellEdge::PORTAL_NONE);
    // The portal kinds run from PORTAL_NONE to PORTAL_INHERITED; a number outside that range is
    // refused here, since buildEdges copies it to the edge unchecked.
    if (edge.portal < CellEdge::PORTAL_NONE || edge.portal > CellEdge::PORTAL_INHERITED)
        broken("invalid_edge_portal", "snapshot edge " + std::to_string(edges_.size()) +
                                          " has portal kind " + std::to_string(edge.portal));
    edge.waterlogged = read.readBoolean("waterlogged", false);
    edge.waterdisabled = read.readBoolean("waterdisabled", false);
    edges_.push_back(edge);
}

// Makes one cell and claims its edges, which do not exist yet. The cell is entered in the edge
// records as their source or target, and its id lists are kept in cellEdges_ so that buildEdges
// can restore their order once the last cell is read.
void EngineLoader::readCell(Field& field, kestrel::IRead& read) {
    const int32_t row = read.readInt("row", 0);
    const int32_t column = read.readInt("column", 0);
    // This test and the next come before makeCell, so a bad position or a repeated cell adds
    // nothing to the field.
    if (!kestrel::MathExt::IsInSpiralRange(row, column))
        broken("cell_out_of_range", "snapshot cell" + at(row, column) + " lies outside the field");
    if (field.getAnyCell(row, column))
        broken("duplicate_cell", "snapshot lists two cells" + at(row, column));
    const std::string type = text(read, "type");
    const CellType* cellType = CellType::Find(type.empty() ? std::string("normal") : type);
    if (!cellType)
        broken("invalid_cell_type", "invalid cell type " + type);
    EngineCell& cell = *field.makeCell(row, column);
    cell.type = cellType;
    cell.disabled = read.readBoolean("disabled", false);
    cell.waterlogged = read.readBoolean("waterlogged", false);
    cell.randomOrder = read.readInt("rnd", 0);
    const int32_t weight = read.readInt("weight", -1);
    if (weight >= 0 && static_cast<size_t>(weight) < weights_.size())
        cell.setColorWeight(weights_[static_cast<size_t>(weight)]);
    const std::optional<std::string> dir = read.readString("dir", std::nullopt);
    cell.direction = &Side::Bottom;
    // Without "dir" the cell points to the bottom; a side that is given but unknown raises.
    if (dir) {
        cell.direction = Side::Find(*dir);
        if (!cell.direction)
            broken("invalid_cell_dir", "invalid cell direction " + *dir);
    }
    CellEdges lists{&cell, ids(read, "outedges"), ids(read, "inedges")};
    const std::string where = "snapshot cell" + at(row, column);
    for (int32_t id : lists.out) {
        EdgeRecord& edge = edges_[static_cast<size_t>(edgeIndex(id, where.c_str()))];
        // The first claim writes the cell into the record, so a second one is caught even within
        // the same list: with ids 4, 4 the second 4 raises.
        if (edge.source)
            broken("shared_edge",
                   "snapshot edge " + std::to_string(id) + " leaves more than one cell");
        edge.source = &cell;
    }
    for (int32_t id : lists.in) {
        EdgeRecord& edge = edges_[static_cast<size_t>(edgeIndex(id, where.c_str()))];
        if (edge.target)
            broken("shared_edge",
                   "snapshot edge " + std::to_string(id) + " enters more than one cell");
        edge.target = &cell;
    }
    cellEdges_.push_back(std::move(lists));
    if (read.beginReadList("tags")) {
        while (read.beginReadListElement()) {
            if (const CellTag* tag = getTag(read.readInt("tag", 0)))
                cell.tags.push_back(tag);
            read.endReadListElement();
        }
        read.endReadList();
    }
    readPieces(field, cell, read);
}

void EngineLoader::readPieces(Field& field, EngineCell& cell, kestrel::IRead& read) {
    Match3Engine& engine = *engine_;
    if (read.beginReadObject("chip")) {
        const std::string id = text(read, "id");
        Chip* chip = engine::ChipRegistry::Make(engine, id, read);
        if (!chip)
            broken("invalid_chip", "can't read chip " + id);
        cell.putChip(field, chip);
        read.endReadObject();
    }
    if (Subchip* subchip = engine::SubchipRegistry::Load(engine, read))
        cell.putSubchip(subchip);
    if (read.beginReadList("tiles")) {
        while (read.beginReadListElement()) {
            const std::string id = text(read, "id");
            Tile* tile = engine::TileRegistry::Make(field, id, read);
            if (!tile)
                broken("invalid_tile", "can't read tile " + id);
            try {
                tile->read(engine, read);
                cell.putTile(tile);
            } catch (...) {
                // A tile without a cell is not on the board yet and would be lost, so it is given
                // back here; one that is already placed is left to its cell. Covers are handled
                // the same way below.
                if (!tile->cell())
                    tile->dispose();
                throw;
            }
            read.endReadListElement();
        }
        read.endReadList();
    }
    if (read.beginReadList("covers")) {
        while (read.beginReadListElement()) {
            const std::string id = text(read, "id");
            Cover* cover = engine::CoverRegistry::Make(field, id, read, cell);
            if (!cover)
                broken("invalid_cover", "can't read cover " + id);
            try {
                cover->read(engine, read);
                // A second cover on a layer is refused before it is put in, so the one already
                // there stays in place.
                if (cell.covers.find(cover->getLayer()))
                    broken("duplicate_cover", "snapshot cell" + at(cell.row, cell.column) +
                                                  " has two covers on layer " +
                                                  std::to_string(cover->getLayer()));
                cell.putCover(field, cover);
            } catch (...) {
                if (!cover->cell)
                    cover->dispose();
                throw;
            }
            read.endReadListElement();
        }
        read.endReadList();
    }
}

// The first loop checks the ends of each record and the second makes the edges, so a badly joined
// record raises before an edge exists. madeEdges_ keeps the numbering of edges_, which the chains
// below and readPortals rely on.
void EngineLoader::buildEdges() {
    for (size_t i = 0; i < edges_.size(); ++i) {
        const EdgeRecord& edge = edges_[i];
        // A generator edge enters a cell but leaves none, so it must have a target and no source;
        // an edge of another type needs both.
        const bool fromGenerator = edge.type == &CellEdgeType::Generator;
        if (!edge.target || (fromGenerator ? edge.source != nullptr : edge.source == nullptr))
            broken("unlinked_edge",
                   "snapshot edge " + std::to_string(i) + " is not joined to its cells");
    }
    madeEdges_.reserve(edges_.size());
    for (const EdgeRecord& record : edges_) {
        CellEdge* edge =
            CellEdge::Make(record.source, record.target, *record.type, record.out, record.in);
        edge->portal = record.portal;
        edge->waterlogged = record.waterlogged;
        edge->waterdisabled = record.waterdisabled;
        if (record.generator)
            edge->setGenerator(record.generator);
        madeEdges_.push_back(edge);
    }
    // Make appended every edge in id order; each cell's chains take the snapshot's order.
    for (const CellEdges& lists : cellEdges_) {
        EngineCell& cell = *lists.cell;
        CellEdge* prev = nullptr;
        // The chain can be rebuilt from empty, because an edge has a source only if a cell's list
        // named it, and readCell refused a second claim.
        cell.outgoingFirst = nullptr;
        // With out ids 4 and 2, outgoingFirst becomes edge 4, 4 points on to 2, 2 points back to
        // 4, and outgoingLast becomes 2. With no ids both ends are null.
        for (int32_t id : lists.out) {
            CellEdge* edge = madeEdges_[static_cast<size_t>(id)];
            edge->prevOutgoing = prev;
            edge->nextOutgoing = nullptr;
            (prev ? prev->nextOutgoing : cell.outgoingFirst) = edge;
            prev = edge;
        }
        cell.outgoingLast = prev;
        prev = nullptr;
        cell.ingoingFirst = nullptr;
        for (int32_t id : lists.in) {
            CellEdge* edge = madeEdges_[static_cast<size_t>(id)];
            edge->prevIngoing = prev;
            edge->nextIngoing = nullptr;
            (prev ? prev->nextIngoing : cell.ingoingFirst) = edge;
            prev = edge;
        }
        cell.ingoingLast = prev;
    }
}

// Makes the links first with both ends empty, then reads the nodes, which name links by number
// under "sources" and "targets". One link can so join two nodes that are read at different times,
// in either order.
void EngineLoader::readPortals(Field& field, kestrel::IRead& read) {
    std::vector<PortalNodeLink*> made;
    made.reserve(links_.size());
    for (const LinkRecord& record : links_) {
        PortalNodeLink* link = PortalNodeLink::Make(record.type, nullptr, nullptr);
        if (record.edge >= 0)
            link->edge = madeEdges_[static_cast<size_t>(record.edge)];
        made.push_back(link);
    }
    // Links join nodes as they are read; one no node takes is given back at the end.
    struct Orphans {
        std::vector<PortalNodeLink*>& links;
        // Runs on the early return, on an exception and at the end. Without a "portals" list the
        // links made above have no ends and are disposed here.
        ~Orphans() {
            for (PortalNodeLink* link : links) {
                if (!link->source && !link->target)
                    link->dispose();
            }
        }
    } orphans{made};
    if (!read.beginReadList("portals"))
        return;
    while (read.beginReadListElement()) {
        const int32_t row = read.readInt("row", 0);
        const int32_t column = read.readInt("column", 0);
        const Side* side = Side::Find(text(read, "side"));
        if (!side || !side->straight)
            broken("invalid_side_portal", "invalid side for portal");
        if (!kestrel::MathExt::IsInSpiralRange(row, column))
            broken("portal_out_of_range",
                   "snapshot portal" + at(row, column) + " lies outside the field");
        if (field.portals().findPortal(row, column, *side))
            broken("duplicate_portal", "snapshot lists the portal" + at(row, column) + " twice");
        // The node is made after the checks, so a refused portal adds none.
        PortalNode& node = *field.portals().createNodeAt(row, column, *side);
        for (const bool sources : {true, false}) {
            for (int32_t id : ids(read, sources ? "sources" : "targets")) {
                if (id < 0 || static_cast<size_t>(id) >= made.size())
                    broken("invalid_portal_link_id", "snapshot portal" + at(row, column) +
                                                         " names link " + std::to_string(id) +
                                                         ", which is not listed");
                LinkRecord& record = links_[static_cast<size_t>(id)];
                // A link may be listed once under "sources" and once under "targets", counted over
                // the whole portal list; a second listing of the same sort raises.
                bool& taken = sources ? record.asSource : record.asTarget;
                if (taken)
                    broken("duplicate_portal_link",
                           "snapshot portal link " + std::to_string(id) + " is listed twice");
                taken = true;
                if (sources)
                    node.appendSource(made[static_cast<size_t>(id)]);
                else
                    node.appendTarget(made[static_cast<size_t>(id)]);
            }
        }
        read.endReadListElement();
    }
    read.endReadList();
}

void EngineLoader::readBorders(Field& field, kestrel::IRead& read) {
    if (!read.beginReadList("borders"))
        return;
    while (read.beginReadListElement()) {
        const int32_t pos = read.readInt("pos", 0);
        // A negative position has to stop here: -1 / 2 is 0 and -1 % 2 is not 0, so -1 would pass
        // for the right side of the first cell.
        if (pos < 0)
            broken("invalid_border_pos", "snapshot border position " + std::to_string(pos));
        kestrel::IPair cell;
        // One number holds the cell's spiral index and the side: 6 is the bottom side of the cell
        // with index 3, and 7 is its right side. In the result x is the row and y the column.
        kestrel::MathExt::SpiralToNormal(pos / 2, cell);
        const Side& side = pos % 2 ? Side::Right : Side::Bottom;
        if (field.borderSet.getBorder(cell.x, cell.y, side))
            broken("duplicate_border", "snapshot lists the border" + at(cell.x, cell.y) + " twice");
        EngineBorder& border = *field.borderSet.makeBorder(cell.x, cell.y, side);
        // A border listed without a plate is still made, just left empty.
        if (read.beginReadObject("plate")) {
            border.putPlate(field, engine::PlateRegistry::Read(*engine_, read));
            read.endReadObject();
        }
        read.endReadListElement();
    }
    read.endReadList();
}

}  // namespace match3
