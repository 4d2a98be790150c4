#pragma once
// The in-memory level document: header, main field, waves, zones, special generators (at
// most one per type), script and cell tags. The level owns all of it; interned kinds are
// only referred to.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "match3/level/CellTagSet.h"
#include "match3/level/LevelField.h"
#include "match3/level/LevelInfo.h"
#include "match3/level/LevelScript.h"
#include "match3/level/generator/SpecialGeneratorType.h"

namespace match3 {

class Cell;
class SpecialGenerator;
class Wave;
class Zone;

class Level {
public:
    using CellCallback = std::function<void(int32_t row, int32_t column, Cell& cell)>;

    Level() = default;
    Level(const Level&) = delete;
    Level& operator=(const Level&) = delete;
    ~Level();

    // Empties the document and gives the header its defaults; in the order field, header,
    // script, special generators, waves, zones, tags (lists disposed from the end).
    void reset();

    const std::vector<Wave*>& getWaves() const { return waves_; }
    // Appends; the level takes ownership.
    void appendWave(Wave* wave) { waves_.push_back(wave); }
    // Takes the wave out undisposed (the caller now owns it); the index it had, or -1.
    int32_t removeWave(Wave* wave);
    // Moves the wave to the target index, clamped to the list after its removal; the index
    // it had, or -1 (and nothing changes).
    int32_t moveWave(Wave* wave, int32_t target);
    Wave* findWave(std::string_view name) const;
    int32_t getWaveIndex(const Wave* wave) const;
    void resetWaves();

    const std::vector<Zone*>& zones() const { return zones_; }
    void appendZone(Zone* zone) { zones_.push_back(zone); }
    int32_t removeZone(Zone* zone);

    SpecialGenerator* findSpecialGenerator(const SpecialGeneratorType& type) const;
    // The type's special generator, created when there is none.
    SpecialGenerator& getSpecialGenerator(const SpecialGeneratorType& type);
    // The types that have a special generator, sorted by id.
    void getSpecialGenerators(std::vector<const SpecialGeneratorType*>& out) const;
    void removeSpecialGenerator(const SpecialGeneratorType& type);
    void resetSpecialGenerators();

    // The main field's cells, then each wave's in list order; ascending spiral order within
    // a set.
    void visitCells(const CellCallback& callback);

    // Makes this level a deep copy of the other one, through the compressed level file, so
    // the copy holds exactly what a saved file holds and shares no record with the other.
    // The file is read into a scratch level that takes this level's place only once it has
    // been read completely: a failed copy raises its error and leaves this level as it was,
    // and a copy onto itself leaves the level equal.
    void copyFrom(Level& other);
    // Exchanges the whole contents of the two levels; waves, zones and every other record
    // move with their level. What copyFrom and the editor's document use to take in a level
    // read completely into a scratch level.
    void swapContents(Level& other);

    LevelInfo info;
    LevelField field;
    LevelScript script;
    CellTagSet tags;

private:
    static size_t slotOf(const SpecialGeneratorType& type);
    void resetZones();

    std::vector<Wave*> waves_;
    std::vector<Zone*> zones_;
    std::array<SpecialGenerator*, SpecialGeneratorType::All.size()> specialGenerators_{};
};

}  // namespace match3
