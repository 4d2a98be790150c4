#pragma once
// A padlock: a group of locked cells (keyed by spiral index), the tasks that open it, and a
// guid that stays the same across saves. Padlocks are not recycled: dispose empties the task
// list and deletes the padlock, so the former holder must not use it.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "match3/level/LevelTask.h"

namespace kestrel {
class IRead;
class IStore;
}  // namespace kestrel

namespace match3 {

class Coord;

class Padlock {
public:
    // A padlock with a fresh guid, no cells and no tasks.
    static Padlock* Make();
    static Padlock* Read(kestrel::IRead& read);
    // The SHA-1 digest, as hexadecimal text, of 32 cryptographically strong random bytes.
    static std::string FreshGuid();

    bool contains(int32_t row, int32_t column) const;
    // A cell outside the spiral index range raises a RangeError naming it.
    void add(int32_t row, int32_t column);
    void remove(int32_t row, int32_t column);
    // Empties the list and fills it with one coordinate per cell, in ascending spiral order.
    std::vector<const Coord*>& getCoords(std::vector<const Coord*>& out) const;
    void addTask(const LevelTask& task) { tasks.push_back(task); }

    // "guid" (a fresh one when absent or empty), the list "coords" of "row" and "col", the
    // list "tasks" of "type" and "count"; a task type that names no type is logged as a
    // warning and left out.
    void read(kestrel::IRead& read);
    // "guid" as text, then the lists "coords" and "tasks", both written even when empty.
    void store(kestrel::IStore& store) const;
    void dispose();

    std::string guid;
    std::vector<LevelTask> tasks;

private:
    Padlock() = default;
    ~Padlock() = default;
    std::set<int32_t> cells_;
};

}  // namespace match3
