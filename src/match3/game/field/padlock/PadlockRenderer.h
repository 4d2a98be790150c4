#pragma once
// Keeps the padlock objects of a field in step with the engine's padlocks: an object for each
// padlock with at least one loaded cell, made as its first cell loads and released at once
// when its last loaded cell goes; the chips under a padlock are told they are covered; the
// objects are drawn in the manager's order (later padlocks over earlier ones); the engine's
// padlock reports and the wave spawner's padlock changes reach the right object.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace match3 {

class EnginePadlock;
class GameField;
class PadlockObject;
class PadlockTask;

class PadlockRenderer {
public:
    explicit PadlockRenderer(GameField& field) : field_(field) {}
    PadlockRenderer(const PadlockRenderer&) = delete;
    PadlockRenderer& operator=(const PadlockRenderer&) = delete;

    // The field was loaded from the engine again: its objects went with its reset.
    void reset();
    void initializeFromEngine() {}
    void update(double dt);
    void onCellLoaded(int32_t row, int32_t column);
    void onCellUnloaded(int32_t row, int32_t column);
    void onPadlockUnlocks(EnginePadlock* padlock);
    void onPadlockRemoved(EnginePadlock* padlock);
    // The removal's length in seconds; NaN without an object.
    double onPadlockRemovedByWave(EnginePadlock* padlock, double delay);
    // 0.3 for a padlock that has an object already (its icon is renewed); else the appear
    // sequence's length when a loaded cell made an object, or NaN.
    double onPadlockSpawns(EnginePadlock* padlock, double delay);
    PadlockObject* getPadlockObject(const EnginePadlock* padlock) const;
    void onPadlockTaskIncrease(PadlockTask* task, int32_t score);
    void onPadlockActive(EnginePadlock* padlock, bool value);
    void onPadlockCovered(EnginePadlock* padlock, bool value);

    size_t objectCount() const { return padlockObjects_.size(); }

private:
    // The padlocks of the manager containing the cell, in the manager's order.
    const std::vector<EnginePadlock*>& padlocksAt(int32_t row, int32_t column);
    void load(EnginePadlock& padlock, int32_t row, int32_t column);
    template <class F>
    void eachChipObject(int32_t row, int32_t column, F f);

    GameField& field_;
    // Looked up only; the draw order comes from the manager.
    std::unordered_map<const EnginePadlock*, PadlockObject*> padlockObjects_;
    bool needSort_ = true;
    std::vector<EnginePadlock*> scratch_;
};

}  // namespace match3
