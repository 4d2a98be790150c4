#pragma once
// Searches the live board for every valid move and the best of them, one cell per step, so a
// caller may search at once or spread the search over frames.

#include <vector>

namespace kestrel {
class JavaLCG;
}

namespace match3 {

class EngineMove;
class Field;
class IMoveComparator;

class IMoveFinder {
public:
    virtual ~IMoveFinder() = default;
    // One step; true once the search is complete.
    virtual bool process() = 0;
    // The steps left, at once.
    virtual void finish() {
        while (!process()) {
        }
    }
    virtual bool hasMove() const = 0;
    // The best move so far, owned by the finder; none before any was found.
    virtual EngineMove* getBestMove() const = 0;
    // A move drawn from all found with the generator, or none.
    virtual EngineMove* getRandomMove(kestrel::JavaLCG& rng) const = 0;
    // Every valid move in the order found, owned by the finder.
    virtual const std::vector<EngineMove*>& getMoves() const = 0;
    // Drops the previous results and begins a search; the generator breaks ties.
    virtual void start(Field& field, kestrel::JavaLCG& rng, IMoveComparator& comparator) = 0;
};

}  // namespace match3
