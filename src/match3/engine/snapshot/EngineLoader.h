#pragma once
// Reads an engine snapshot (the binary form EngineSaver writes) back into a running engine.
//
// A snapshot is outside input: it may come from storage or another device. Every index it
// holds is bounded before use (colour weights, edges, links, generators, zones, tasks,
// decor, tags), and its structure is checked (each edge entered by exactly one cell and
// left by at most one, each portal link listed once as a source and once as a target, one
// cell and one border per position); a breach raises an EngineExternalError naming the
// element. The snapshot is read into a fresh engine made like the caller's, which replaces
// the caller's engine only once the whole load has succeeded: a failed load leaves the
// running engine exactly as it was.

#include <cstdint>
#include <memory>
#include <vector>

#include "match3/engine/field/decor/DecorSet.h"
#include "match3/engine/observer/NullListener.h"
#include "match3/engine/zone/ZoneNumbers.h"
#include "serialize/ReadBinaryArchive.h"
#include "utils/ByteArray.h"

namespace kestrel {
class ByteArray;
class IRead;
}  // namespace kestrel

namespace match3 {

class CellColorWeight;
class CellEdgeType;
class CellTag;
class EngineCell;
class EngineZone;
class Field;
class GeneratorNode;
class GoalTask;
class Level;
class Match3Engine;
class Side;
class Match3Environment;

class EngineLoader {
public:
    EngineLoader();
    EngineLoader(const EngineLoader&) = delete;
    EngineLoader& operator=(const EngineLoader&) = delete;
    ~EngineLoader();

    // Restores the snapshot in data (read from position 0) into a fresh engine with the
    // constants, level and listener of `engine`, then puts it in `engine`'s place; the old
    // engine is disposed. A shallow snapshot keeps the engine's level (an engine without one
    // raises "no_level"); a full one raises "full_snapshot_level", since its level needs an
    // owner.
    void load(std::unique_ptr<Match3Engine>& engine, kestrel::ByteArray& data);
    // The same, and a full snapshot's level, read from the snapshot, replaces `level` once
    // the load succeeded; the caller keeps it as long as the engine. `engine` may then hold
    // no level. A shallow snapshot leaves `level` as it is.
    void load(std::unique_ptr<Match3Engine>& engine, kestrel::ByteArray& data,
              std::unique_ptr<Level>& level);

    // load, and the environment is copied into the fresh engine before it takes `engine`'s
    // place (a play restored under the rules of the match that resumes it). A `level`, when
    // given, is the fresh engine's in place of `engine`'s (an engine that predicts another
    // field's play has none of its own); it must outlive the engine.
    void loadWithEnvironment(std::unique_ptr<Match3Engine>& engine, kestrel::ByteArray& data,
                             const Match3Environment& environment, const Level* level = nullptr,
                             int32_t levelSeed = 0);

    Match3Engine& get_engine() const { return *engine_; }
    // Each raises EngineExternalError naming the element for an id outside its table.
    EngineZone* getZone(int32_t index) const;
    // None for 0 or less.
    GoalTask* getTask(int32_t id) const;
    // getTask for the task list, which may list a task once: a second listing raises
    // "duplicate_task".
    GoalTask* takeListedTask(int32_t id);
    Decor* getDecor(int32_t id) const;
    // None for a negative index.
    const CellTag* getTag(int32_t index) const;

private:
    struct EdgeRecord {
        const CellEdgeType* type = nullptr;
        const Side* in = nullptr;
        const Side* out = nullptr;
        int32_t portal = 0;
        GeneratorNode* generator = nullptr;
        bool waterlogged = false;
        bool waterdisabled = false;
        EngineCell* source = nullptr;
        EngineCell* target = nullptr;
    };
    struct LinkRecord {
        std::string type;
        int32_t edge = -1;
        bool asSource = false;
        bool asTarget = false;
    };
    struct CellEdges {
        EngineCell* cell;
        std::vector<int32_t> out;
        std::vector<int32_t> in;
    };

    void restore(std::unique_ptr<Match3Engine>& engine, kestrel::ByteArray& data,
                 const Match3Environment* environment = nullptr, const Level* level = nullptr,
                 int32_t levelSeed = 0);
    void readEngine(Match3Engine& engine, kestrel::IRead& read);
    void readField(Field& field, kestrel::IRead& read);
    void readEdge(kestrel::IRead& read);
    void readCell(Field& field, kestrel::IRead& read);
    void readPieces(Field& field, EngineCell& cell, kestrel::IRead& read);
    void readBorders(Field& field, kestrel::IRead& read);
    void readPortals(Field& field, kestrel::IRead& read);
    // Makes the recorded edges and links each cell's lists in the snapshot's order.
    void buildEdges();
    int32_t edgeIndex(int32_t id, const char* where) const;
    void clear();

    Match3Engine* engine_ = nullptr;
    // Where a full snapshot's level goes, while a load that can keep one runs.
    std::unique_ptr<Level>* levelOwner_ = nullptr;
    std::unique_ptr<Level> readLevel_;
    kestrel::ByteArray levelData_;
    kestrel::ReadBinaryArchive reader_;
    NullListener quiet_;
    ZoneNumbers zones_;
    DecorNumbers decor_;
    std::vector<CellColorWeight*> weights_;
    std::vector<GoalTask*> tasks_;
    std::vector<bool> listed_;
    std::vector<GeneratorNode*> generators_;
    std::vector<EdgeRecord> edges_;
    std::vector<CellEdge*> madeEdges_;
    std::vector<LinkRecord> links_;
    std::vector<CellEdges> cellEdges_;
};

}  // namespace match3
