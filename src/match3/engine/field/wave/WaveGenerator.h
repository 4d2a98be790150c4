#pragma once
// Puts level content onto the running board in batches: begin, any number of replacements,
// removals and mutators, then commit. A batch records every replacement in the order it
// happened and collects the removal requests of the covers it places; the commit carries out
// the requests, removes leftovers, serves the colour requests of the import, reports every
// record to the listener and revalidates the touched cells. Batches do not nest.
//
// Stamping a level wave is one such batch inside the listener's wave bracket. A wave is
// checked whole before anything is stamped (WaveCheck), so a wave the engine cannot place
// changes nothing, counts nothing and reports nothing.

#include <cstdint>
#include <string_view>
#include <vector>

#include "match3/engine/field/wave/IWaveGenerator.h"
#include "match3/level/ICellBorderVisitor.h"
#include "match3/level/ICellVisitor.h"

namespace match3 {

class Cell;
class CellBorder;
class CellMutator;
class Chip;
class ChipTemplate;
class Cover;
class CoverTemplate;
class EngineCell;
class EnginePadlock;
class Field;
class FossilTemplate;
class LevelImporter;
class Side;
class SubchipTemplate;
class Tile;
class TileType;
class Wave;
class WaveReplace;

class WaveGenerator final : public IWaveGenerator, public ICellVisitor, public ICellBorderVisitor {
public:
    explicit WaveGenerator(Field& field);
    WaveGenerator(const WaveGenerator&) = delete;
    WaveGenerator& operator=(const WaveGenerator&) = delete;
    ~WaveGenerator() override;

    // Between plays: the wave order fields go back to their start; a batch left open by an
    // error is dropped.
    void reset();
    Field& field() const { return field_; }

    // Stamps the first wave of the level with that name; false (and nothing happens) when the
    // level has none.
    bool spawnWaveByName(std::string_view name);
    // Checks the wave, then stamps it; false for no wave. A wave that fails its check raises
    // its error before anything changed.
    bool spawnWave(Wave* wave);

    // The batch.
    void begin();
    void commit();
    bool isOpen() const { return open_; }
    void replaceChipFromTemplate(EngineCell& cell, const ChipTemplate* chip);
    void replaceChipFromChip(EngineCell& cell, Chip* chip);
    void replaceCoverFromCover(EngineCell& cell, Cover* cover);
    void replaceSubchipFromTemplate(EngineCell& cell, const SubchipTemplate* subchip);
    void replaceTileFromTileType(EngineCell& cell, const TileType* tile);
    void replaceTileFromTile(EngineCell& cell, Tile* tile);
    // The chip of the batch is coloured by the field's colorizer when the batch commits.
    void requestColor(Chip& chip);
    void applyMutator(EngineCell& cell, const CellMutator& mutator);
    // Whether a record of the open batch has the cell as its container.
    bool hasCell(const EngineCell& cell) const;
    // Colour chips (tint chips among them) and omni chips may carry a fish.
    static bool canHaveAttachedTrophy(const Chip* chip);

    void queueRemoveChip(const EngineCell* cell, bool forced, int32_t rowOffset = 0,
                         int32_t columnOffset = 0) override;
    void queueRemoveCover(const EngineCell* cell, int32_t layer, int32_t rowOffset = 0,
                          int32_t columnOffset = 0) override;
    void queueRemoveTile(const EngineCell* cell, int32_t tileLayer, int32_t rowOffset = 0,
                         int32_t columnOffset = 0) override;
    void queueRemoveSubchip(const EngineCell* cell, int32_t rowOffset = 0,
                            int32_t columnOffset = 0) override;

    // The visits of a wave being stamped.
    void visitCell(int32_t row, int32_t column, Cell& cell) override;
    void visitBorder(int32_t row, int32_t column, const Side& side, CellBorder& border) override;

    // Saved with engine snapshots; the level script runtime keeps the order of its waves.
    int32_t nextWaveIndex() const { return nextWaveIndex_; }
    void setNextWaveIndex(int32_t index) { nextWaveIndex_ = index; }
    bool repeat() const { return repeat_; }
    void setRepeat(bool on) { repeat_ = on; }

private:
    struct ChipRequest {
        EngineCell* cell;
        bool forced;
    };
    struct LayerRequest {
        EngineCell* cell;
        int32_t layer;
    };

    EngineCell* target(const EngineCell* cell, int32_t rowOffset, int32_t columnOffset) const;
    void record(WaveReplace* replace);
    // Drops what a batch left by an error holds: the import, the queues and the records (whose
    // old pieces are off the board and are disposed).
    void abandon();

    void killChip(EngineCell& cell);
    void killChipIfUncoverable(EngineCell& cell);
    void killCoverOnLayer(EngineCell& cell, int32_t layer, bool withEffect);
    void killCovers(EngineCell& cell, bool withEffect);
    void killTileOnLayer(EngineCell& cell, int32_t layer, bool withEffect);
    void killSubchip(EngineCell& cell);
    // Takes the cover off its cell and records the removal.
    void removeCover(EngineCell& cell, Cover& cover, bool withEffect);
    // A solid multi-piece cover losing a piece leaves its other pieces for the commit.
    void extractCover(Cover& cover);
    bool keepsCover(const Cover* cover) const;
    bool keepsChip(const EngineCell* cell) const;
    void makeFishy(EngineCell& cell);
    void applyJamMutator(EngineCell& cell);
    void applyEnergycubeMutator(EngineCell& cell);

    void visitCover(EngineCell& cell, const CoverTemplate& cover);
    bool isCoverMatch(const EngineCell& cell, const CoverTemplate& cover) const;
    bool canPlaceCover(const EngineCell& cell, const CoverTemplate& cover) const;
    void generateFossil(const FossilTemplate& fossil);
    void generatePadlock(EnginePadlock* padlock);

    Field& field_;
    LevelImporter* importer_ = nullptr;
    bool open_ = false;
    bool hasPadlocks_ = false;
    bool clearExtraJam_ = false;
    bool clearExtraEnergycube_ = false;
    std::vector<EngineCell*> keepJam_;
    std::vector<EngineCell*> keepEnergycube_;
    std::vector<EngineCell*> keepChips_;
    std::vector<Cover*> keepCovers_;
    std::vector<ChipRequest> removeChips_;
    std::vector<LayerRequest> removeCovers_;
    std::vector<LayerRequest> removeTiles_;
    std::vector<EngineCell*> removeSubchips_;
    std::vector<Cover*> piecesToRemove_;
    std::vector<WaveReplace*> records_;
    // The pieces of one multi-piece cover while they are enumerated.
    std::vector<Cover*> pieces_;
    // The padlocks of the wave being stamped, made by its check.
    std::vector<EnginePadlock*> padlocks_;

    int32_t nextWaveIndex_ = 0;
    bool repeat_ = false;
};

}  // namespace match3
