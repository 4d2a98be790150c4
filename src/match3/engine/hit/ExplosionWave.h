#pragma once
// The cells of one step of a bomb or arrow effect. Registered as a trigger on each of them
// until the next step, it passes chips and covers arriving there to its source, which hits
// them too. Pooled.

#include <cstddef>
#include <vector>

#include "match3/engine/field/ICellTrigger.h"

namespace match3 {

class ExplosionWave;
class HitSource;

class IExplosionWaveSource {
public:
    virtual ~IExplosionWaveSource() = default;
    virtual void onChipEnteredExplosionWave(ExplosionWave& wave, Field& field, EngineCell& cell,
                                            Chip& chip) = 0;
    virtual void onCoverEnteredExplosionWave(ExplosionWave& wave, Field& field, EngineCell& cell,
                                             Cover& cover) = 0;
};

class ExplosionWave : public ICellTrigger {
public:
    static ExplosionWave* Make(IExplosionWaveSource* source);

    // Registers on the cell and appends it; a missing cell is ignored.
    void add(EngineCell* cell);
    // Room for as many cells, so that a pooled wave stops allocating once it held its largest
    // step.
    void reserve(size_t count) { cells_.reserve(count); }
    // Unregisters from the cells, last added first, and empties the list.
    void clear();
    // Hits every cell of the wave, in order, with the one descriptor through a fresh queue.
    void hit(Field& field, HitSource& source);
    void onChipArrived(Field& field, EngineCell& cell, Chip& chip) override;
    void onCoverArrived(Field& field, EngineCell& cell, Cover& cover) override;
    void dispose();

    const std::vector<EngineCell*>& cells() const { return cells_; }

private:
    IExplosionWaveSource* source_ = nullptr;
    std::vector<EngineCell*> cells_;
};

}  // namespace match3
