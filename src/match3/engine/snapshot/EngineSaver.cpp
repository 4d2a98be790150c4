/*
 * Writes a Match3Engine that is waiting for a move into a binary archive, a JSON writer or a store
 * the caller supplies, as one tree of named values. Objects that refer to one another are written
 * as numbers: an id table gives each a number, and the number is mostly its position in a list
 * elsewhere in the snapshot. This makes the order of writing matter, since generators must be
 * numbered before edges and edges before cells and portals, while colour weights and tasks are
 * listed only after the parts that ask for their ids. The tables, the engine pointer and the level
 * pointer are members shared by the write methods, filled during one save and emptied when it ends
 * or throws. Unsupported state raises an EngineExternalError, either in the check up front or
 * partway through writing.
 */
#include "match3/engine/snapshot/EngineSaver.h"

#include <algorithm>
#include <string>

#include "match3/engine/Match3Engine.h"
#include "match3/engine/error/EngineError.h"
#include "match3/engine/field/CellEdge.h"
#include "match3/engine/field/EngineBorder.h"
#include "match3/engine/field/EngineCell.h"
#include "match3/engine/field/Field.h"
#include "match3/engine/field/chip/Chip.h"
#include "match3/engine/field/cover/Cover.h"
#include "match3/engine/field/decor/DigMarker.h"
#include "match3/engine/field/fossils/EngineFossilSet.h"
#include "match3/engine/field/generator/ColorAdjuster.h"
#include "match3/engine/field/generator/GeneratorNode.h"
#include "match3/engine/field/generator/GeneratorNodes.h"
#include "match3/engine/field/generator/PseudoGenerator.h"
#include "match3/engine/field/generator/SpecialGeneration.h"
#include "match3/engine/field/generator/sequence/GeneratorContext.h"
#include "match3/engine/field/liquid/LiquidManager.h"
#include "match3/engine/field/moves/SwapManager.h"
#include "match3/engine/field/padlock/PadlockManager.h"
#include "match3/engine/field/plate/Plate.h"
#include "match3/engine/field/plate/PlateRegistry.h"
#include "match3/engine/field/portal/PortalNodes.h"
#include "match3/engine/field/subchip/SubchipRegistry.h"
#include "match3/engine/field/tile/Tile.h"
#include "match3/engine/field/wave/WaveGenerator.h"
#include "match3/engine/goal/task/GoalTask.h"
#include "match3/engine/script/EngineScript.h"
#include "match3/engine/script/SpeechManager.h"
#include "match3/engine/script/UIActionList.h"
#include "match3/level/CellColorWeight.h"
#include "match3/level/CellTag.h"
#include "match3/level/CellType.h"
#include "match3/level/Level.h"
#include "match3/level/LevelMode.h"
#include "match3/level/LevelWriter.h"
#include "match3/level/Side.h"
#include "math/MathExt.h"
#include "utils/ByteArray.h"

namespace match3 {

namespace {

// Being noreturn lets callers test a lookup, call this, and dereference the result on the next
// line without an else. The refusals made here share one error code, so only the message tells
// them apart.
[[noreturn]] void refuse(const std::string& what) {
    throw EngineExternalError("snapshot_not_supported",
                              "engine snapshot of " + what + " is not supported yet");
}

}  // namespace

namespace {

using Tag = kestrel::StoreBinaryArchive::Tag;

// Stores straight into the archive writer (no virtual calls), each tag's id kept between uses.
class ArchiveOut {
public:
    explicit ArchiveOut(kestrel::StoreBinaryArchive& archive) : archive_(archive) {}
    // Chips, tiles, covers and plates save themselves through the general interface. They get the
    // same archive, so their output lands at the current place, inside whatever object or list
    // element is open.
    kestrel::IStore& store() { return archive_; }
    void storeBoolean(Tag& tag, bool value) { archive_.storeBoolean(tag, value); }
    void storeInt(Tag& tag, int32_t value) { archive_.storeInt(tag, value); }
    void storeStringID(Tag& tag, std::string_view text) { archive_.storeStringID(tag, text); }
    void storeObjectBegin(Tag& tag) { archive_.storeObjectBegin(tag); }
    void storeObjectEnd() { archive_.storeObjectEnd(); }
    void storeListBegin(Tag& tag) { archive_.storeListBegin(tag); }
    void storeListElementBegin() { archive_.storeListElementBegin(); }
    void storeListElementEnd() { archive_.storeListElementEnd(); }
    void storeListEnd() { archive_.storeListEnd(); }
    void storeIntElement(Tag& tag, int32_t value) { archive_.storeIntElement(tag, value); }

private:
    kestrel::StoreBinaryArchive& archive_;
};

// Stores through any store, by the tags' texts.
class StoreOut {
public:
    explicit StoreOut(kestrel::IStore& store) : store_(store) {}
    kestrel::IStore& store() { return store_; }
    void storeBoolean(Tag& tag, bool value) { store_.storeBoolean(tag.text(), value); }
    void storeInt(Tag& tag, int32_t value) { store_.storeInt(tag.text(), value); }
    void storeStringID(Tag& tag, std::string_view text) { store_.storeStringID(tag.text(), text); }
    void storeObjectBegin(Tag& tag) { store_.storeObjectBegin(tag.text()); }
    void storeObjectEnd() { store_.storeObjectEnd(); }
    void storeListBegin(Tag& tag) { store_.storeListBegin(tag.text()); }
    void storeListElementBegin() { store_.storeListElementBegin(); }
    void storeListElementEnd() { store_.storeListElementEnd(); }
    void storeListEnd() { store_.storeListEnd(); }
    // These three calls spell out a list element holding a single int, which ArchiveOut hands to
    // the archive as one call, so the board templates can treat both outputs alike.
    void storeIntElement(Tag& tag, int32_t value) {
        store_.storeListElementBegin();
        store_.storeInt(tag.text(), value);
        store_.storeListElementEnd();
    }

private:
    kestrel::IStore& store_;
};

}  // namespace

// The keys of the edge, cell and border parts, made once per saver and used by both outputs:
// ArchiveOut passes the Tag objects on, StoreOut only their texts. One key may serve several
// places, as id does for edge numbers in a cell's lists and for the string ids of chips, tiles and
// covers.
struct EngineSaver::BoardTags {
    Tag type{"type"};
    Tag in{"in"};
    Tag out{"out"};
    Tag portal{"portal"};
    Tag gen{"gen"};
    Tag waterlogged{"waterlogged"};
    Tag waterdisabled{"waterdisabled"};
    Tag row{"row"};
    Tag column{"column"};
    Tag disabled{"disabled"};
    Tag rnd{"rnd"};
    Tag dir{"dir"};
    Tag weight{"weight"};
    Tag outedges{"outedges"};
    Tag inedges{"inedges"};
    Tag id{"id"};
    Tag tags{"tags"};
    Tag tag{"tag"};
    Tag chip{"chip"};
    Tag tiles{"tiles"};
    Tag covers{"covers"};
    Tag borders{"borders"};
    Tag pos{"pos"};
    Tag plate{"plate"};
};

// The mask replaces a modulo and works only while the number of slots is a power of two. The table
// must also have slots: with none, size() - 1 wraps round and the result indexes nothing, so
// emplace grows first and find returns early.
size_t EngineSaver::AddressIds::slotOf(const void* p) const {
    // Fibonacci hashing of the address; the low bits are alignment.
    const uint64_t h =
        (static_cast<uint64_t>(reinterpret_cast<uintptr_t>(p)) >> 3) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(h >> 32) & (slots_.size() - 1);
}

// Sizes run 64, 128, 256 and so on, which keeps the power of two slotOf needs. Entries have to be
// placed anew rather than copied across, because the mask, and with it an entry's slot, changes
// with the size.
void EngineSaver::AddressIds::grow() {
    std::vector<Slot> old(std::max<size_t>(64, 2 * slots_.size()));
    old.swap(slots_);
    for (const Slot& slot : old) {
        if (!slot.key)
            continue;
        // Keys in the old table are already distinct, so the probe looks only for a free slot and
        // compares nothing. The ids are carried over unchanged and size_ stays as it was.
        size_t i = slotOf(slot.key);
        while (slots_[i].key)
            i = (i + 1) & (slots_.size() - 1);
        slots_[i] = slot;
    }
}

// Returns the id already held when p is known, ignoring the one passed in; otherwise stores and
// returns the new one. A null p must not be passed, since a null key is what marks a slot as free.
int32_t EngineSaver::AddressIds::emplace(const void* p, int32_t id) {
    // Keeps at least half the slots free, which is also what makes the probe loops end. With 64
    // slots, the 32nd entry still fits (2 * 32 = 64), and the 33rd doubles the table to 128 first
    // (2 * 33 = 66).
    if (2 * (size_ + 1) > slots_.size())
        grow();
    size_t i = slotOf(p);
    while (slots_[i].key) {
        if (slots_[i].key == p)
            return slots_[i].id;
        i = (i + 1) & (slots_.size() - 1);
    }
    slots_[i] = {p, id};
    ++size_;
    return id;
}

// The returned pointer leads into the slot table, so it holds only until the next emplace or
// clear. Callers here read the id at once.
const int32_t* EngineSaver::AddressIds::find(const void* p) const {
    if (slots_.empty())
        return nullptr;
    // Entries are never removed one by one, so a free slot on the probe path proves that p was not
    // stored.
    for (size_t i = slotOf(p); slots_[i].key; i = (i + 1) & (slots_.size() - 1)) {
        if (slots_[i].key == p)
            return &slots_[i].id;
    }
    return nullptr;
}

// The slots are blanked but not released, so a later save of a similar board need not grow the
// table again.
void EngineSaver::AddressIds::clear() {
    if (size_ == 0)
        return;
    std::fill(slots_.begin(), slots_.end(), Slot{});
    size_ = 0;
}

// Tests what can be told before a byte is written. Some cases appear only while writing, such as a
// chip in motion or an edge that leaves a cell and enters none, so passing here does not mean that
// the save will succeed.
void EngineSaver::CheckSavable(Match3Engine& engine) {
    if (&engine.state() != &EngineState::ReadyForMove)
        throw EngineExternalError(
            "snapshot_not_ready",
            "engine snapshot taken while the engine is not waiting for a move");
    if (!engine.queue().isEmpty())
        refuse("queued engine events");
    Field& field = engine.field();
    if (!field.runningTriggers().empty())
        refuse("running triggers");
    // A waiting run lives in its coroutine, which no snapshot holds.
    if (engine.script().isProcessing())
        throw EngineExternalError("script_busy",
                                  "Level script state can't be saved while a trigger run waits");
    // Visits the same edges as writeEdges, through the ingoing lists and without derived ones.
    // writeEdge relies on this, as it reads the ids of both sides without testing them for null.
    for (EngineCell* cell : field.allCells()) {
        for (CellEdge* edge = cell->ingoingFirst; edge; edge = edge->nextIngoing) {
            if (edge->derived)
                continue;
            // A pseudo generator is no state: the loader rebuilds it from the board.
            IEdgeGenerator* generator = edge->generator();
            if (generator && !dynamic_cast<GeneratorNode*>(generator) &&
                !dynamic_cast<PseudoGenerator*>(generator))
                refuse("an edge generator other than a generator node");
            if (!edge->inSide || !edge->outSide)
                refuse("an edge without sides");
        }
    }
}

EngineSaver::EngineSaver()
    : levelWriter_(std::make_unique<LevelWriter>()), tags_(std::make_unique<BoardTags>()) {}

EngineSaver::~EngineSaver() = default;

// Writes from the buffer's current position, so a snapshot can follow other content. On failure
// the buffer is cut back to that position, which also drops anything it held beyond it before the
// call.
void EngineSaver::save(Match3Engine& engine, bool withLevelData, kestrel::ByteArray& data,
                       bool binary) {
    // Stays outside the try block: at this point neither the buffer nor the saver has changed, so
    // a refusal leaves nothing to undo.
    CheckSavable(engine);
    if (withLevelData && !engine.level())
        throw EngineExternalError("no_level", "a full snapshot needs an engine that holds a level");
    engine_ = &engine;
    const size_t start = data.position();
    try {
        if (withLevelData) {
            // The buffer is a member reused from save to save, so the previous level is emptied
            // out before the next one is written.
            levelBuffer_.setLength(0);
            levelBuffer_.setPosition(0);
            // The writer only reads the level; its visitors take the level's parts as they are.
            levelWriter_->saveBinary(const_cast<Level&>(*engine.level()), levelBuffer_);
            // The pointer doubles as the switch between the two kinds of snapshot: write() stores
            // a full one when it is set and a shallow one when it is null.
            levelData_ = &levelBuffer_;
        }
        // Has to come before write, because getTagID only looks tags up and never adds one.
        numberTags();
        if (binary) {
            archive_.setData(data);
            write(archive_);
            archive_.finalize();
        } else {
            json_.begin(data);
            write(json_);
            json_.finalize();
        }
    } catch (...) {
        // Nothing of a refused snapshot stays in the buffer.
        if (binary)
            archive_.clear();
        data.setLength(start);
        data.setPosition(start);
        // Without this the tables would still hold addresses from the failed save, and the next
        // one would hand out ids for objects it never wrote.
        clear();
        throw;
    }
    clear();
}

// Writes a shallow snapshot in every case, as levelData_ is left null. Unlike save, it cannot take
// anything back: if writing throws, the store keeps what it has already received and the caller
// has to discard it.
void EngineSaver::saveInto(Match3Engine& engine, kestrel::IStore& store) {
    CheckSavable(engine);
    engine_ = &engine;
    try {
        numberTags();
        write(store);
    } catch (...) {
        clear();
        throw;
    }
    clear();
}

// A tag's id is its index in the level's tag list, not a number given in order of use, so the
// snapshot does not list the tags itself. Whoever reads it needs a level with the same tag order.
void EngineSaver::numberTags() {
    if (!engine_->level())
        return;
    const std::vector<CellTag*>& tags = engine_->level()->tags.getTags();
    for (size_t i = 0; i < tags.size(); ++i)
        tagIds_.emplace(tags[i], static_cast<int32_t>(i));
}

// Runs after success and failure alike, so that no pointer into an engine outlives the save. The
// level buffer and the board tags are kept for reuse.
void EngineSaver::clear() {
    engine_ = nullptr;
    levelData_ = nullptr;
    zones_.clear();
    decor_.clear();
    weightIds_.clear();
    weights_.clear();
    taskIds_.clear();
    tasks_.clear();
    generatorIds_.clear();
    edgeIds_.clear();
    linkIds_.clear();
    tagIds_.clear();
}

// Numbers weights from 0 in the order cells first ask for them, so the id is also the index in
// weights_. Cells sharing a weight share an id: weights A, B, A give 0, 1, 0 and a list of two.
int32_t EngineSaver::getColorWeightID(CellColorWeight* weight) {
    auto [it, added] = weightIds_.emplace(weight, static_cast<int32_t>(weights_.size()));
    if (added)
        weights_.push_back(weight);
    return it->second;
}

// Ids start at 1 because 0 stands for no task. The task with id n is therefore at index n - 1 of
// tasks_, and of the list written from it.
int32_t EngineSaver::getTaskID(GoalTask* task) {
    if (!task)
        return 0;
    auto [it, added] = taskIds_.emplace(task, static_cast<int32_t>(tasks_.size()) + 1);
    if (added)
        tasks_.push_back(task);
    return it->second;
}

// Gives -1 for a tag the level does not list, and for every tag when the engine has no level. The
// loader's getTag takes a negative index as no tag.
int32_t EngineSaver::getTagID(const CellTag* tag) const {
    auto it = tagIds_.find(tag);
    return it == tagIds_.end() ? -1 : it->second;
}

// Sets the order of the whole snapshot. A table filled on demand can be written only after the
// last section that may add to it, so moving a section past its table could leave ids that point
// at nothing.
void EngineSaver::write(kestrel::IStore& store) {
    Match3Engine& engine = *engine_;
    if (levelData_) {
        store.storeStringID("save-type", "full");
        store.storeData("level", *levelData_);
    } else {
        store.storeStringID("save-type", "shallow");
    }
    store.storeInt("movesLeft", engine.movesLeft);
    store.storeInt("turn", engine.turn());
    store.storeInt("score", engine.score());
    store.storeInt("roomturn", engine.roomTurn);
    store.storeInt("roomscore", engine.roomScore);
    store.storeStringID("preset", engine.preset() ? engine.preset()->id() : std::string());
    if (engine.mode)
        store.storeStringID("mode", engine.mode->id);
    store.storeObjectBegin("env");
    engine.env().save(store);
    store.storeObjectEnd();
    store.storeObjectBegin("colors");
    engine.colors().save(store);
    store.storeObjectEnd();
    store.storeObjectBegin("coloradj");
    engine.field().colorAdjust().save(store);
    store.storeObjectEnd();
    store.storeObjectBegin("rng");
    engine.rng().save(store);
    store.storeObjectEnd();
    store.storeObjectBegin("hint");
    engine.hint().store(store);
    store.storeObjectEnd();
    store.storeObjectBegin("field");
    writeField(store, engine.field());
    store.storeObjectEnd();
    store.storeListBegin("namedzones");
    engine.zones().save(zones_, store);
    store.storeListEnd();
    store.storeObjectBegin("script");
    engine.script().save(*this, store);
    store.storeObjectEnd();
    // Follows the field, the named zones and the script, which are given the means to number zones
    // as they are saved.
    zones_.save(store);
    if (engine.speech().shouldStore()) {
        store.storeObjectBegin("speech");
        engine.speech().store(store);
        store.storeObjectEnd();
    }
    if (engine.uiActions().hasAny()) {
        store.storeObjectBegin("uiactions");
        engine.uiActions().store(store);
        store.storeObjectEnd();
    }
    // The list is written when it holds an active task, and also when it holds only tracked
    // task types: those are state the loader reads back from here, and a snapshot without
    // the list would lose them.
    GoalTaskList& tasks = engine.taskList();
    if (tasks.hasAny() || !tasks.trackingTasks.empty()) {
        store.storeObjectBegin("tasklist");
        tasks.save(*this, store);
        store.storeObjectEnd();
    }
    // Comes after the script and the task list, both of which receive this saver and can number
    // tasks through getTaskID. A task is listed once however many places refer to it, and with
    // none numbered the list is left out.
    if (!tasks_.empty()) {
        store.storeListBegin("tasks");
        for (GoalTask* task : tasks_) {
            store.storeListElementBegin();
            task->save(store);
            store.storeListElementEnd();
        }
        store.storeListEnd();
    }
    // Only when some decor was numbered.
    decor_.save(store);
    store.storeObjectBegin("prelevel_boost");
    engine.prelevelBoost().save(store);
    store.storeObjectEnd();
}

// Generators are written ahead of edges, edges ahead of cells and portal links, and colour weights
// behind the cells. Each later part looks up or has collected ids from an earlier one, so these
// blocks cannot trade places freely.
void EngineSaver::writeField(kestrel::IStore& store, Field& field) {
    store.storeInt("wavesSpawnedCount", field.getWavesSpawnedCount());
    store.storeInt("nextWaveIndex", field.waveGenerator().nextWaveIndex());
    store.storeBoolean("repeat", field.waveGenerator().repeat());
    store.storeInt("colorIncrease", field.getColorIncrease());
    store.storeObjectBegin("specialgen");
    field.specialGeneration().save(store);
    store.storeObjectEnd();
    store.storeObjectBegin("digmarker");
    field.dig_marker().save(
        store, [this](const EngineZone* zone) { return getZoneID(const_cast<EngineZone*>(zone)); });
    store.storeObjectEnd();
    store.storeObjectBegin("orderrng");
    field.randomOrderRng.save(store);
    store.storeObjectEnd();

    store.storeListBegin("generators");
    field.generators().iterate([&](GeneratorNode& node) {
        // size() is read before the entry goes in, so the ids run 0, 1, 2 and match each node's
        // position in the list being written.
        generatorIds_.emplace(&node, static_cast<int32_t>(generatorIds_.size()));
        store.storeListElementBegin();
        node.store(store);
        store.storeListElementEnd();
    });
    store.storeListEnd();
    store.storeObjectBegin("fossils");
    field.fossils().save(store);
    store.storeObjectEnd();
    store.storeObjectBegin("genctx");
    field.generator_context().save(store);
    store.storeObjectEnd();
    if (field.decor().hasAny()) {
        store.storeObjectBegin("decor");
        field.decor().save(decor_, store);
        store.storeObjectEnd();
    }

    ArchiveOut archive(archive_);
    StoreOut any(store);
    // Picks the output by identity: only the saver's own archive can take the direct calls, and
    // JSON or a caller's store goes through StoreOut. Both branches run the same templates, so a
    // change to the board's layout is made once.
    const bool toArchive = &store == &archive_;
    store.storeListBegin("edges");
    if (toArchive)
        writeEdges(archive, field);
    else
        writeEdges(any, field);
    store.storeListEnd();
    field.swapManager().save(store);
    store.storeObjectBegin("liquid");
    field.liquidManager().save(store);
    store.storeObjectEnd();
    store.storeObjectBegin("padlock");
    field.padlockManager().save(store);
    store.storeObjectEnd();
    store.storeObjectBegin("activeFrame");
    field.activeFrame.save(store);
    store.storeObjectEnd();

    store.storeListBegin("cells");
    if (toArchive)
        writeCells(archive, field);
    else
        writeCells(any, field);
    store.storeListEnd();
    if (toArchive)
        writeBorders(archive, field);
    else
        writeBorders(any, field);
    writePortals(store, field);
    // Filled by writeCell through getColorWeightID, so it is complete only once all cells are
    // written.
    if (!weights_.empty()) {
        store.storeListBegin("color-weight");
        for (CellColorWeight* weight : weights_) {
            store.storeListElementBegin();
            weight->store(store);
            store.storeListElementEnd();
        }
        store.storeListEnd();
    }
}

template <class Out>
void EngineSaver::writeEdges(Out& out, Field& field) {
    // Walking the ingoing lists meets each edge once, at the cell it enters. Derived edges use up
    // no number: a cell entered by a plain edge, a derived one and another plain one yields ids 0
    // and 1, equal to their positions in the list.
    for (EngineCell* cell : field.allCells()) {
        for (CellEdge* edge = cell->ingoingFirst; edge; edge = edge->nextIngoing) {
            if (edge->derived)
                continue;
            edgeIds_.emplace(edge, static_cast<int32_t>(edgeIds_.size()));
            out.storeListElementBegin();
            writeEdge(out, *edge);
            out.storeListElementEnd();
        }
    }
}

template <class Out>
void EngineSaver::writeEdge(Out& out, const CellEdge& edge) {
    BoardTags& t = *tags_;
    out.storeStringID(t.type, edge.type->id);
    out.storeStringID(t.in, edge.inSide->id);
    out.storeStringID(t.out, edge.outSide->id);
    if (edge.portal != CellEdge::PORTAL_NONE)
        out.storeInt(t.portal, edge.portal);
    // The cast gives null both for no generator and for a pseudo generator, which CheckSavable
    // lets through, so neither writes a gen key.
    if (auto* node = dynamic_cast<GeneratorNode*>(edge.generator())) {
        const int32_t* id = generatorIds_.find(node);
        if (!id)
            refuse("an edge whose generator is not on the field");
        out.storeInt(t.gen, *id);
    }
    // Flags are written only when set; the loader's edge record starts with them false, so a
    // missing key reads as false.
    if (edge.waterlogged)
        out.storeBoolean(t.waterlogged, true);
    if (edge.waterdisabled)
        out.storeBoolean(t.waterdisabled, true);
}

template <class Out>
void EngineSaver::writeCells(Out& out, Field& field) {
    for (EngineCell* cell : field.allCells()) {
        out.storeListElementBegin();
        writeCell(out, *cell);
        out.storeListElementEnd();
    }
}

template <class Out>
void EngineSaver::writeCell(Out& out, const EngineCell& cell) {
    BoardTags& t = *tags_;
    out.storeInt(t.row, cell.row);
    out.storeInt(t.column, cell.column);
    out.storeStringID(t.type, cell.type->id);
    if (cell.disabled)
        out.storeBoolean(t.disabled, true);
    out.storeInt(t.rnd, cell.randomOrder);
    // No direction and Bottom both leave the key out, so the snapshot does not tell the two apart.
    if (cell.direction && cell.direction != &Side::Bottom)
        out.storeStringID(t.dir, cell.direction->id);
    if (cell.colorWeight())
        out.storeInt(t.weight, getColorWeightID(cell.colorWeight()));
    out.storeListBegin(t.outedges);
    // Ids were given out along the ingoing lists only, so an edge that hangs in an outgoing list
    // alone has none and is refused here. List order is kept, because the loader links each cell's
    // edges in the order written.
    for (CellEdge* edge = cell.outgoingFirst; edge; edge = edge->nextOutgoing) {
        if (edge->derived)
            continue;
        const int32_t* id = edgeIds_.find(edge);
        if (!id)
            refuse("an edge that leaves a cell and enters none");
        out.storeIntElement(t.id, *id);
    }
    out.storeListEnd();
    out.storeListBegin(t.inedges);
    for (CellEdge* edge = cell.ingoingFirst; edge; edge = edge->nextIngoing) {
        if (edge->derived)
            continue;
        const int32_t* id = edgeIds_.find(edge);
        if (!id)
            refuse("an edge that enters a cell and is not in the edge table");
        out.storeIntElement(t.id, *id);
    }
    out.storeListEnd();
    if (!cell.tags.empty()) {
        out.storeListBegin(t.tags);
        for (const CellTag* tag : cell.tags) {
            out.storeIntElement(t.tag, getTagID(tag));
        }
        out.storeListEnd();
    }
    // At rest, the current and incoming chip are the same pointer, both null in an empty cell, and
    // nothing is outgoing. Anything else is a move half done. The refusal comes in the middle of
    // writing, and save then cuts the buffer back.
    if (cell.currentChip != cell.incomingChip || cell.outgoingChip())
        refuse("a chip in motion");
    kestrel::IStore& store = out.store();
    if (cell.currentChip) {
        out.storeObjectBegin(t.chip);
        out.storeStringID(t.id, cell.currentChip->getID());
        cell.currentChip->save(store);
        out.storeObjectEnd();
    }
    if (cell.subchip)
        engine::SubchipRegistry::Save(*cell.subchip, store);
    if (cell.tiles.hasAny()) {
        out.storeListBegin(t.tiles);
        // Tiles go out from the top of the stack downwards, as covers do below, so the order of
        // the list carries the stacking.
        for (Tile* tile = cell.tiles.top; tile; tile = tile->next) {
            out.storeListElementBegin();
            out.storeStringID(t.id, tile->getID());
            tile->save(store);
            out.storeListElementEnd();
        }
        out.storeListEnd();
    }
    if (cell.covers.hasAny()) {
        out.storeListBegin(t.covers);
        for (Cover* cover = cell.covers.top; cover; cover = cover->next) {
            out.storeListElementBegin();
            out.storeStringID(t.id, cover->getID());
            cover->save(store);
            out.storeListElementEnd();
        }
        out.storeListEnd();
    }
    if (cell.waterlogged)
        out.storeBoolean(t.waterlogged, true);
}

template <class Out>
void EngineSaver::writeBorders(Out& out, Field& field) {
    BoardTags& t = *tags_;
    // Opens and closes its own list, whereas the edge and cell lists are opened by writeField
    // around the call.
    out.storeListBegin(t.borders);
    for (EngineBorder* border : field.borderSet.allBorders()) {
        out.storeListElementBegin();
        const int64_t spiral = kestrel::MathExt::NormalToSpiral(border->row(), border->column());
        // Packs cell and orientation into one number, with the lowest bit set for a vertical
        // border. A cell at spiral index 7 gives 14 for its horizontal border and 15 for its
        // vertical one; halving either gives back 7. The narrowing keeps the value only while the
        // spiral index stays below 2^30.
        out.storeInt(t.pos, static_cast<int32_t>(spiral * 2 + (border->vertical() ? 1 : 0)));
        if (border->plate()) {
            out.storeObjectBegin(t.plate);
            engine::PlateRegistry::Save(out.store(), *border->plate());
            out.storeObjectEnd();
        }
        out.storeListElementEnd();
    }
    out.storeListEnd();
}

void EngineSaver::writePortals(kestrel::IStore& store, Field& field) {
    // Links are numbered node by node, source links first to last; a link that no node lists
    // as a source is numbered after them, so that every id a portal lists is in the table.
    std::vector<PortalNodeLink*> links;
    // emplace reports whether the link is new, so a link met again in the second pass keeps its
    // number. If one node has sources L1 and L2 and another has targets L2 and L3, the ids are L1
    // = 0, L2 = 1 and L3 = 2.
    auto number = [&](PortalNodeLink* link) {
        if (linkIds_.emplace(link, static_cast<int32_t>(links.size())).second)
            links.push_back(link);
    };
    field.portals().iterate([&](PortalNode& node) {
        for (PortalNodeLink* link = node.sourceLink; link; link = link->nextSourceLink)
            number(link);
    });
    field.portals().iterate([&](PortalNode& node) {
        for (PortalNodeLink* link = node.targetLink; link; link = link->nextTargetLink)
            number(link);
    });
    store.storeListBegin("portallinks");
    for (PortalNodeLink* link : links) {
        store.storeListElementBegin();
        store.storeStringID("type", link->type);
        // A link without an edge simply lacks the key, which matches the -1 that the loader's link
        // record starts with.
        if (link->edge) {
            const int32_t* id = edgeIds_.find(link->edge);
            if (!id)
                refuse("a portal link whose edge is not on the field");
            store.storeInt("edge", *id);
        }
        store.storeListElementEnd();
    }
    store.storeListEnd();
    store.storeListBegin("portals");
    field.portals().iterate([&](PortalNode& node) {
        store.storeListElementBegin();
        store.storeInt("row", node.row);
        store.storeInt("column", node.column);
        store.storeStringID("side", node.side->id);
        store.storeListBegin("sources");
        for (PortalNodeLink* link = node.sourceLink; link; link = link->nextSourceLink) {
            store.storeListElementBegin();
            // at() finds an entry for each link here and among the targets, since the two passes
            // above walked these same lists.
            store.storeInt("id", linkIds_.at(link));
            store.storeListElementEnd();
        }
        store.storeListEnd();
        store.storeListBegin("targets");
        for (PortalNodeLink* link = node.targetLink; link; link = link->nextTargetLink) {
            store.storeListElementBegin();
            store.storeInt("id", linkIds_.at(link));
            store.storeListElementEnd();
        }
        store.storeListEnd();
        store.storeListElementEnd();
    });
    store.storeListEnd();
}

}  // namespace match3
