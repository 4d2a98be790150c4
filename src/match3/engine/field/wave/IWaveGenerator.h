#pragma once
// What a cover placed by a wave may ask of the wave: removals of the pieces that may not lie
// under it, carried out when the wave commits. Each request names the cover's own cell and an
// optional offset from it; a request for a missing cell, or whose target is missing, queues
// nothing.

#include <cstdint>

namespace match3 {

class EngineCell;

class IWaveGenerator {
public:
    virtual ~IWaveGenerator() = default;
    // Forced removes the chip outright (with a frozen cover on it); not forced removes it only
    // when chocolate would destroy it. A chip the same wave placed stays.
    virtual void queueRemoveChip(const EngineCell* cell, bool forced, int32_t rowOffset = 0,
                                 int32_t columnOffset = 0) = 0;
    // The cover on the layer, or with MetaAll of CoverLayer every cover but padlock covers;
    // covers the same wave placed stay.
    virtual void queueRemoveCover(const EngineCell* cell, int32_t layer, int32_t rowOffset = 0,
                                  int32_t columnOffset = 0) = 0;
    virtual void queueRemoveTile(const EngineCell* cell, int32_t tileLayer, int32_t rowOffset = 0,
                                 int32_t columnOffset = 0) = 0;
    virtual void queueRemoveSubchip(const EngineCell* cell, int32_t rowOffset = 0,
                                    int32_t columnOffset = 0) = 0;
};

}  // namespace match3
