#pragma once
// Writes an engine snapshot: the complete state of a Match3Engine between two moves, as one
// keyed record (the tagged binary archive, or indented JSON text for reading by people).
// Shared objects (generator nodes, gravity edges, portal links, colour weights, zones, goal
// tasks, decor) are written once in a table and referred to by an id numbered in writing
// order; every numbering restarts with each save, so two saves of an unchanged engine are
// the same bytes.
//
// A snapshot is all or nothing: an engine that holds state this saver cannot write (not
// waiting for a move, a trigger run waiting) is refused before anything is written, and a
// script value that cannot be saved fails the save with nothing left in the buffer; either
// raises an EngineExternalError naming what it holds. Pseudo generators are not state: they
// are rebuilt from the board.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "match3/engine/field/decor/DecorSet.h"
#include "match3/engine/script/ScriptSnapshotIds.h"
#include "match3/engine/zone/ZoneNumbers.h"
#include "serialize/StoreBinaryArchive.h"
#include "serialize/StorePrettyJSON.h"
#include "utils/ByteArray.h"

namespace kestrel {
class ByteArray;
class IStore;
}  // namespace kestrel

namespace match3 {

class CellColorWeight;
class CellEdge;
class CellTag;
class EngineCell;
class EngineZone;
class Field;
class GeneratorNode;
class GoalTask;
class LevelWriter;
class Match3Engine;
class PortalNodeLink;

class EngineSaver final : public IScriptSnapshotSaver {
public:
    EngineSaver(const EngineSaver&) = delete;
    EngineSaver& operator=(const EngineSaver&) = delete;

    EngineSaver();
    ~EngineSaver() override;

    // Writes the snapshot into data from its position on. withLevelData makes a full snapshot,
    // which carries the engine's level (the compressed level archive) and so loads into an
    // engine without one; otherwise it is shallow and the level stays with the engine.
    void save(Match3Engine& engine, bool withLevelData, kestrel::ByteArray& data,
              bool binary = true);
    // The same shallow snapshot through any store (the tagged archive's writer, the JSON
    // writer, or a filter over either); the store is not finished.
    void saveInto(Match3Engine& engine, kestrel::IStore& store);
    // Raises the refusal save would raise for this engine; nothing is written.
    static void CheckSavable(Match3Engine& engine);

    // Ids of the shared objects, valid while a save runs.
    int32_t getZoneID(EngineZone* zone) override { return zones_.getZoneID(zone); }
    int32_t getColorWeightID(CellColorWeight* weight);
    // 0 for none; tasks are numbered from 1.
    int32_t getTaskID(GoalTask* task) override;
    int32_t getDecorID(Decor* decor) override { return decor_.getDecorID(decor); }
    // The tag's index in the level's tag list, -1 for none or a tag not in it.
    int32_t getTagID(const CellTag* tag) const;

private:
    // Ids by object address, for the objects numbered by the thousand (the board's edges): an
    // open-addressed table kept from save to save, so that numbering allocates nothing once it
    // has grown. Only asked which id was given; never iterated, so addresses order nothing.
    class AddressIds {
    public:
        // The id given to p; p gets `id` when it has none yet.
        int32_t emplace(const void* p, int32_t id);
        // The id given to p; null for none.
        const int32_t* find(const void* p) const;
        size_t size() const { return size_; }
        void clear();

    private:
        struct Slot {
            const void* key = nullptr;
            int32_t id = 0;
        };
        size_t slotOf(const void* p) const;
        void grow();

        std::vector<Slot> slots_;  // a power of two long, at most half full
        size_t size_ = 0;
    };

    void numberTags();
    void write(kestrel::IStore& store);
    void writeField(kestrel::IStore& store, Field& field);
    // The board's parts, written by the thousand: Out stores either straight into the archive
    // writer, each tag's id looked up once, or through any store by the tags' texts.
    struct BoardTags;
    template <class Out>
    void writeEdges(Out& out, Field& field);
    template <class Out>
    void writeEdge(Out& out, const CellEdge& edge);
    template <class Out>
    void writeCells(Out& out, Field& field);
    template <class Out>
    void writeCell(Out& out, const EngineCell& cell);
    template <class Out>
    void writeBorders(Out& out, Field& field);
    void writePortals(kestrel::IStore& store, Field& field);
    void clear();

    Match3Engine* engine_ = nullptr;
    // Set while a full snapshot is written: the level's archive, written before anything else.
    const kestrel::ByteArray* levelData_ = nullptr;
    std::unique_ptr<LevelWriter> levelWriter_;
    std::unique_ptr<BoardTags> tags_;
    kestrel::ByteArray levelBuffer_;
    kestrel::StoreBinaryArchive archive_;
    kestrel::StorePrettyJSON json_;
    ZoneNumbers zones_;
    DecorNumbers decor_;
    // Keyed by the order of first use, never by pointer value: the maps only answer "which id
    // was given", the tables hold the writing order.
    std::map<const CellColorWeight*, int32_t> weightIds_;
    std::vector<CellColorWeight*> weights_;
    std::map<const GoalTask*, int32_t> taskIds_;
    std::vector<GoalTask*> tasks_;
    AddressIds generatorIds_;
    AddressIds edgeIds_;
    std::map<const PortalNodeLink*, int32_t> linkIds_;
    std::map<const CellTag*, int32_t> tagIds_;
};

}  // namespace match3
