#pragma once
// A process-wide pool of cells for objects that are handed out through handles. A cell's
// generation grows each time it goes back to the pool, so a handle (cell, generation) made
// before that no longer matches and acts on nothing. Cells are never freed and the pool keeps
// every cell it made reachable, so a stale handle can always read the generation, and a cell
// whose handle was dropped without being given back is not lost. The body of an idle cell is
// poisoned in sanitizer builds.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "utils/FreeList.h"

namespace kestrel {

template <class Body>
class HandlePool {
public:
    struct Cell {
        Cell* nextFree = nullptr;
        uint32_t generation = 0;
        bool live = false;
        Body body{};
    };

    static Cell* Take() {
        Cell*& head = freeHead();
        Cell* cell = head;
        if (cell) {
            head = cell->nextFree;
            cell->nextFree = nullptr;
            --idleCount();
            GEMVALE_UNPOISON(&cell->body, sizeof(Body));
        } else {
            cell = new Cell();
            allCells().push_back(cell);
        }
        cell->live = true;
        return cell;
    }

    static void Give(Cell* cell) {
        cell->body = Body{};
        cell->live = false;
        ++cell->generation;
        cell->nextFree = freeHead();
        freeHead() = cell;
        ++idleCount();
        GEMVALE_POISON(&cell->body, sizeof(Body));
    }

    static bool Matches(const Cell* cell, uint32_t generation) {
        return cell && cell->live && cell->generation == generation;
    }

    static size_t IdleCount() { return idleCount(); }

private:
    static Cell*& freeHead() {
        static Cell* head = nullptr;
        return head;
    }
    // Deliberately never destroyed: cells outlive every static that may hold a handle.
    static std::vector<Cell*>& allCells() {
        static std::vector<Cell*>* cells = new std::vector<Cell*>();
        return *cells;
    }
    static size_t& idleCount() {
        static size_t count = 0;
        return count;
    }
};

}  // namespace kestrel
