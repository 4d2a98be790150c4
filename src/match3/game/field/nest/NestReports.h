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
class CellStreaming;
class GameFieldEngine;
class QuestEvents;
class NestPieceObject;

class NestReports {
public:
    // The field's mapping of pieces to objects, its engine's board and quest events.
    // The field's streaming (the mapping of pieces to objects), its quest events and its
    // engine, whose field names a nest's main piece.
    NestReports(CellStreaming& cells, QuestEvents& quests, const GameFieldEngine& engine)
        : cells_(cells), quests_(quests), engine_(engine) {}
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
    CellStreaming& cells_;
    QuestEvents& quests_;
    const GameFieldEngine& engine_;
};

}  // namespace match3
