#pragma once
// The snapshot's numbers of the engine objects that the script state refers to but the engine
// snapshot writes elsewhere: zones (0-based indices of the snapshot's zone list), goal tasks
// and decor (1-based ids, 0 for none). The engine's snapshot writer and reader provide them;
// the script state numbers its own triggers.

#include <cstdint>

namespace match3 {

class Decor;
class EngineZone;
class GoalTask;

class IScriptSnapshotSaver {
public:
    virtual ~IScriptSnapshotSaver() = default;
    // A zone met again keeps its index.
    virtual int32_t getZoneID(EngineZone* zone) = 0;
    virtual int32_t getTaskID(GoalTask* task) = 0;
    virtual int32_t getDecorID(Decor* decor) = 0;
};

class IScriptSnapshotLoader {
public:
    virtual ~IScriptSnapshotLoader() = default;
    // None for an index or id the snapshot does not hold.
    virtual EngineZone* getZone(int32_t index) = 0;
    virtual GoalTask* getTask(int32_t id) = 0;
    virtual Decor* getDecor(int32_t id) = 0;
};

}  // namespace match3
