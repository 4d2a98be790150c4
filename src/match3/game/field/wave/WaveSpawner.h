#pragma once
// Turns the burst of replacements a level wave (or a special generator) reports into a sweep
// across the board. During the batch the old pieces' objects leave the map with their
// destruction effects and the new pieces' objects are made hidden with their spawn effects;
// every effect is kept on the record of its anchor (a cell, or a border for plates) with the
// offset of its kind. At the end of the batch every effect gets a wait in front of it, so that
// the board changes diagonal by diagonal from the top-left corner, each kind at its own offset
// within its diagonal's step; one "wave_spawn" sounds per distinct offset and the engine is
// held until the sweep has played.
//
// New sausages are joined to their neighbours once the sweep's times are known: two new links
// in a row show joined at the later of their appearances, any other end reverts.
//
// A basket's cats and shadow and a nest's birds come out after their cover, one after another.
//
// Ducks, cages, ice creams and bookshelves play their own spawn effect; a boomberry's berries
// come and go at once, unscheduled, an empty effect keeping its cell in the sweep.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace kestrel {
class FXWrap;
}

namespace match3 {

class Chip;
class Cover;
class CoverSausage;
class EngineBorder;
class EngineCell;
class EnginePadlock;
class FieldObject;
class Fossil;
class GameField;
class Plate;
class SpecialGeneratorState;
class Subchip;
class Tile;
class Wave;

class WaveSpawner {
public:
    // The offsets of each kind within its diagonal's step, in seconds.
    static constexpr double hideDelay = 0.3;
    static constexpr double chipDestroyDelay = 0;
    static constexpr double chipUnderFrogDestroyDelay = 0.4;
    static constexpr double chipSpawnDelay = 0.2;
    static constexpr double chipFrogSpawnDelay = 0.9;
    static constexpr double chipBonusSpawnDelay = 0.6;
    static constexpr double subchipDestroyDelay = 0;
    static constexpr double subchipSpawnDelay = 0.2;
    static constexpr double coverDestroyDelay = 0.8;
    static constexpr double coverSpawnDelay = 0.8;
    static constexpr double coverCatsSpawnDelay = 0.3;
    static constexpr double coverNestSpawnDelay = 0.3;
    static constexpr double coverHoneySpawnDelay = 1.4;
    static constexpr double tileSpawnDelay = 0;
    static constexpr double plateDestroyDelay = 0;
    static constexpr double plateSpawnDelay = 0.1;
    static constexpr double fossilDestroyDelay = 0;
    static constexpr double fossilSpawnDelay = 0.8;

    static constexpr const char* InvalidAnchor = "invalid anchor";

    // A cell or a border the batch touched; exactly one of the two is set for a valid anchor.
    struct Anchor {
        const EngineCell* cell = nullptr;
        const EngineBorder* border = nullptr;
    };
    // 2 x (row + column) for a cell, one more for a border (whose row and column are those of
    // the cell on its left or above it), so that a border ranks between its two cells. Raises
    // "invalid anchor" for anything else.
    static int32_t resolveDiag(const Anchor& anchor);

    explicit WaveSpawner(GameField& field) : field_(field) {}
    ~WaveSpawner();
    WaveSpawner(const WaveSpawner&) = delete;
    WaveSpawner& operator=(const WaveSpawner&) = delete;

    // Start a batch: no kind offset used yet. Neither argument is read.
    void begin(const Wave* wave);
    void beginSpecialGen(const SpecialGeneratorState* state);
    // Gives every effect of the batch its start, sounds the offsets, holds the engine for the
    // latest start plus WaveSpawnTime and forgets the batch.
    void end();

    void onWaveReplacedChip(EngineCell& cell, Chip* oldChip, Chip* newChip, bool withEffect);
    void onWaveReplacedSubchip(EngineCell& cell, Subchip* oldSubchip, Subchip* newSubchip,
                               bool withEffect);
    void onWaveReplacedCover(EngineCell& cell, Cover* oldCover, Cover* newCover, bool withEffect);
    void onWaveReplacedTile(EngineCell& cell, Tile* oldTile, Tile* newTile, bool withEffect);
    void onWaveReplacedPlate(EngineBorder& border, Plate* oldPlate, Plate* newPlate,
                             bool withEffect);
    void onWaveReplacedFossil(Fossil* oldFossil, Fossil* newFossil, bool withEffect);
    void onWaveReplacedPadlock(EnginePadlock* oldPadlock, EnginePadlock* newPadlock);

    // The effect ids of the kinds, also used outside waves (with the flags false).
    static const char* getDestroyFXForCover(const Cover& cover, bool withEffect);
    static const char* getSpawnFXForCover(const Cover& cover);
    static const char* getDestroyFXForTile(const Tile& tile, bool hidden, bool withEffect);
    static const char* getSpawnFXForTile(const Tile& tile, bool hidden);

    // The smallest kind offset of the current (or last) batch; +inf when it used none.
    double minDelay() const { return minDelay_; }
    // The distinct kind offsets of the current (or last) batch, in order of first use.
    const std::vector<double>& delayList() const { return delayList_; }
    // The latest effect start of the last ended batch (0 at least), in seconds after its end.
    double latestStart() const { return latestStart_; }
    // Records of the batch under way.
    size_t touchedCount() const { return order_.size(); }

private:
    // The record of one anchor: its effects with their kind offsets and, once the batch ends,
    // its base start. Pooled across batches.
    struct TouchedCell {
        double delay = 0;
        std::vector<kestrel::FXWrap*> fxes;
        std::vector<double> delays;

        void addFX(kestrel::FXWrap* fx, double delay);
        // Stores the base and puts base + offset in front of every effect; answers the latest
        // start (0 for none).
        double resolve(double base);
        void dispose();
    };
    struct Touched {
        Anchor anchor;
        int32_t rank = 0;
        TouchedCell* record = nullptr;
    };

    TouchedCell& recordFor(const Anchor& anchor);
    TouchedCell* findRecord(const EngineCell& cell);
    void addFX(const Anchor& anchor, kestrel::FXWrap* fx, double delay);
    void addFXToCell(const EngineCell& cell, kestrel::FXWrap* fx, double delay) {
        addFX(Anchor{&cell, nullptr}, fx, delay);
    }
    void addFXToBorder(const EngineBorder& border, kestrel::FXWrap* fx, double delay) {
        addFX(Anchor{nullptr, &border}, fx, delay);
    }
    void hideSpawnIn(const EngineCell& cell, FieldObject& object);
    void hideSpawnInBorder(const EngineBorder& border, FieldObject& object);
    // The fossil's top-left cell when the board has it.
    const EngineCell* fossilAnchor(const Fossil& fossil) const;
    bool hiddenCell(EngineCell& cell) const;
    void startBatch();
    // The base start of the cell's record in the batch under way; 0 for a cell without one.
    double baseOf(int32_t row, int32_t column) const;
    // The link one step from the sausage's cell (towards its side, or away from it) that
    // points the same way and is not being eaten.
    CoverSausage* neighbourOf(const EngineCell& cell, const CoverSausage& sausage,
                              int32_t step) const;
    bool isNewSausage(const CoverSausage* sausage) const;
    void joinNewSausages();

    GameField& field_;
    double minDelay_ = 0;
    std::vector<double> delayList_;
    // The anchors of the batch in order of first touch, and where each one's record is.
    std::vector<Touched> order_;
    std::unordered_map<const void*, size_t> index_;
    std::vector<TouchedCell*> pool_;
    struct NewSausage {
        const EngineCell* cell;
        CoverSausage* sausage;
    };
    // The batch's new sausages in order of arrival.
    std::vector<NewSausage> newSausages_;
    // The batch's new padlocks, shown one after another at its end.
    std::vector<EnginePadlock*> newPadlocks_;
    double latestStart_ = 0;
};

}  // namespace match3
