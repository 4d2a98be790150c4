#pragma once
// What the import of one cover template makes: a chain of (cover, cell) placements. A list
// grows at its head, so it holds its pieces in the reverse order of their insertion; the
// caller puts every node's cover into the node's cell in list order, then disposes the
// list. Disposing a head disposes the whole chain but none of the covers it names. Nodes
// come from the class's free list.

namespace match3 {

class Cover;
class EngineCell;

class CoverSpawnList {
public:
    // A node for the cover and its cell in front of `next` (none for a new list).
    static CoverSpawnList* Create(CoverSpawnList* next, Cover* cover, EngineCell* cell);
    void dispose();

    Cover* cover = nullptr;
    EngineCell* cell = nullptr;
    CoverSpawnList* next = nullptr;
};

}  // namespace match3
