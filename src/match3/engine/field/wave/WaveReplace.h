#pragma once
// One replacement made by a wave batch: the piece taken off the board (old), the piece put on
// (replacer) and where (a cell, a border, or the padlock manager). Old without replacer is a
// removal, replacer without old a new piece, the same piece in both a change in place. The
// batch reports the records at its commit and then releases them; releasing disposes the old
// piece unless it is the replacer (a padlock belongs to its manager and is never disposed
// here). Pooled.

namespace match3 {

class EngineBorder;
class EngineCell;
class PadlockManager;

class WaveReplace {
public:
    enum Type {
        TypeChip = 0,
        TypeCover = 1,
        TypeTile = 2,
        TypeFossil = 3,
        TypePlate = 4,
        TypeSubchip = 5,
        TypePadlock = 6,
    };

    static WaveReplace* Make(EngineCell* cell, void* old, void* replacer, Type type,
                             bool withEffect);
    static WaveReplace* Make(EngineBorder* border, void* old, void* replacer, bool withEffect);
    static WaveReplace* Make(PadlockManager* manager, void* old, void* replacer);
    // Disposes the old piece as its type says unless it is the replacer, then goes back to
    // the pool.
    void dispose();

    Type type = TypeChip;
    void* old = nullptr;
    void* replacer = nullptr;
    EngineCell* cell = nullptr;
    EngineBorder* border = nullptr;
    PadlockManager* padlocks = nullptr;
    bool withEffect = false;
};

}  // namespace match3
