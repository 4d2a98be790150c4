#pragma once
// One blast's targets: cells and borders collected in order, then hit together. Pooled.

#include <cstdint>
#include <vector>

namespace match3 {

class EngineBorder;
class EngineCell;
class Field;
class HitSource;

class HitQueue {
public:
    static HitQueue* Begin(Field& field);
    // Appends the target with its hit (nothing for none); the queue owns the hit.
    void addCell(EngineCell* cell, HitSource* hit);
    void addBorder(EngineBorder* border, HitSource* hit);
    // Hits every target in order; whether any piece took a hit.
    bool apply();
    int32_t getMaxActivationTime() const { return maxActivationTime_; }
    // Releases the hits and returns the queue to its pool.
    void end();
    Field& field() const { return *field_; }

private:
    struct Target {
        EngineCell* cell;
        EngineBorder* border;
        HitSource* hit;
    };
    Field* field_ = nullptr;
    std::vector<Target> targets_;
    int32_t maxActivationTime_ = 0;
};

}  // namespace match3
