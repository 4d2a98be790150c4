#pragma once
// The reports of nests and cats baskets: cats hit, visiting their pickup and falling off, a
// basket's shake, a nest's bird woken or put back to sleep. Only a loaded object reacts;
// nothing happens without one. Holds no state of its own: the objects are the field's
// mapping's.

#include <cstdint>
#include <vector>

namespace match3 {

class CatsBusketObject;
class CoverCatsBusket;
class CoverNestPiece;
class GameField;
class NestPieceObject;

class NestReports {
public:
    // The field's mapping of pieces to objects, its engine's board and quest events.
    explicit NestReports(GameField& field) : f_(field) {}
    NestReports(const NestReports&) = delete;
    NestReports& operator=(const NestReports&) = delete;

    // Nests and cats baskets: their objects react, nothing happens without one.
    void catsDestroyedBegin(CoverCatsBusket* cover, const std::vector<int32_t>& hitCats);
    void catDestroyedVisit(CoverCatsBusket* cover, int32_t position);
    void catsDestroyedEnd(CoverCatsBusket* cover);
    void basketShakes(CoverCatsBusket* cover);
    void nestLevelDestroyed(CoverNestPiece* piece);
    void nestLevelRestored(CoverNestPiece* piece);

private:
    CatsBusketObject* BasketOf(CoverCatsBusket* cover) const;
    // The object of the nest's first half.
    NestPieceObject* NestOf(CoverNestPiece* piece) const;
    GameField& f_;
};

}  // namespace match3
