#pragma once
// The missile's move from a chosen butterfly to a weaker one of its kind: butterflies of one
// type wake each other, so a hit on the weakest of a connected group frees them all sooner.

namespace match3 {

class CoverButterfly;
class EngineCell;
class Field;
class MissileLockQueries;

class ButterflyRedirect {
public:
    ButterflyRedirect() = delete;

    // Breadth first from the chosen cell through active cells holding butterflies of the
    // butterfly's type: the weakest one strictly below the chosen one's level that lies on top
    // of its cell and has no more missiles aimed at its cell; ties at the weakest level are
    // drawn from the engine generator in walking order. None when there is no such butterfly.
    static CoverButterfly* Find(Field& field, const MissileLockQueries& locks, EngineCell& chosen,
                                const CoverButterfly& butterfly);
};

}  // namespace match3
